;==========================================================================
; protect.asm - a tiny code-protected PIC16C84 program
;
; Counts up on PORTB forever (put LEDs on RB0..RB7 to watch the low
; bits flicker).  The configuration word turns code protection on, so
; after programming the program memory reads back scrambled; the only
; way to reuse the chip is a bulk erase.
;
; Build:  gpasm -a inhx8m -o protect.hex protect.asm
;==========================================================================

        list    p=16c84, r=dec
        #include <p16c84.inc>

        errorlevel -302         ; no "register not in bank 0" nagging

        __config _CP_ON & _WDT_OFF & _PWRTE_ON & _XT_OSC
        __idlocs 0x0C84         ; ID locations hold 0, C, 8, 4

        #include "counter_code.inc"
