;==========================================================================
; blink648a.asm - the LED blinker for a PIC16F648A
;
; Hardware:
;   - PIC16F648A with a 4 MHz crystal (XT oscillator), RB4/PGM held low
;   - LED + 470 ohm resistor from RB0 (pin 6) to ground
;
; Build:  gpasm -a inhx8m -o blink648a.hex blink648a.asm
;         gpasm -a inhx8m -D PROTECT -o protect648a.hex blink648a.asm
; PROTECT turns on code and data protection.
;==========================================================================

        list    p=16f648a, r=dec
        #include <p16f648a.inc>

        ifdef PROTECT
        __config _CP_ON & _CPD_ON & _LVP_OFF & _BOREN_ON & _MCLRE_ON & _PWRTE_ON & _WDT_OFF & _XT_OSC
        else
        __config _CP_OFF & _CPD_OFF & _LVP_OFF & _BOREN_ON & _MCLRE_ON & _PWRTE_ON & _WDT_OFF & _XT_OSC
        endif
        __idlocs 0x648A

SUBROUTINE_PAGE equ     0x010
TOP_WORD        equ     0xFFF

        #include "flash_blink_code.inc"
