;==========================================================================
; protect84a.asm - the code-protected counter for a PIC16F84A
;
; Counts up on PORTB forever (put LEDs on RB0..RB7 to watch the low
; bits flicker).  The configuration word turns code protection on, so
; after programming the program memory reads back scrambled; the only
; way to reuse the chip is a bulk erase.
;
; Build:  gpasm -a inhx8m -o protect84a.hex protect84a.asm
;==========================================================================

        list    p=16f84a, r=dec
        #include <p16f84a.inc>

        errorlevel -302         ; no "register not in bank 0" nagging

        __config _CP_ON & _WDT_OFF & _PWRTE_ON & _XT_OSC  ; 0001: bits 13:4 clear protect
        __idlocs 0x084A         ; ID locations hold 0, 8, 4, A

        #include "counter_code.inc"
