;==========================================================================
; blink874a.asm - the LED blinker for a PIC16F874A
;
; Hardware:
;   - PIC16F874A with a 4 MHz crystal (XT oscillator), RB3/PGM held low
;   - LED + 470 ohm resistor from RB0 to ground
;
; The delay sits in the last page and a word at the last address, so the
; file spans program memory as files for the whole chip do, in INHX32.
;
; Build:  gpasm -a inhx32 -o blink874a.hex blink874a.asm
;         gpasm -a inhx32 -D PROTECT -o protect874a.hex blink874a.asm
; PROTECT turns on code and data protection.
;==========================================================================

        list    p=16f874a, r=dec
        #include <p16f874a.inc>

        ifdef PROTECT
        __config _CP_ON & _CPD_ON & _DEBUG_OFF & _WRT_OFF & _LVP_OFF & _BOREN_ON & _PWRTE_ON & _WDT_OFF & _XT_OSC
        else
        __config _CP_OFF & _CPD_OFF & _DEBUG_OFF & _WRT_OFF & _LVP_OFF & _BOREN_ON & _PWRTE_ON & _WDT_OFF & _XT_OSC
        endif
        __idlocs 0x874A

SUBROUTINE_PAGE equ     0x800
TOP_WORD        equ     0xFFF

        #include "flash_blink_code.inc"
