;==========================================================================
; blink628a.asm - the LED blinker for a PIC16F628A
;
; Hardware:
;   - PIC16F628A with a 4 MHz crystal (XT oscillator), RB4/PGM held low
;   - LED + 470 ohm resistor from RB0 (pin 6) to ground
;
; Build:  gpasm -a inhx8m -o blink628a.hex blink628a.asm
;         gpasm -a inhx8m -D PROTECT -o protect628a.hex blink628a.asm
; PROTECT turns on code and data protection.
;==========================================================================

        list    p=16f628a, r=dec
        #include <p16f628a.inc>

        ifdef PROTECT
        __config _CP_ON & _CPD_ON & _LVP_OFF & _BOREN_ON & _MCLRE_ON & _PWRTE_ON & _WDT_OFF & _XT_OSC
        else
        __config _CP_OFF & _CPD_OFF & _LVP_OFF & _BOREN_ON & _MCLRE_ON & _PWRTE_ON & _WDT_OFF & _XT_OSC
        endif
        __idlocs 0x628A

SUBROUTINE_PAGE equ     0x010
TOP_WORD        equ     0x7FF

        #include "flash_blink_code.inc"
