;==========================================================================
; blink629.asm - the LED blinker for a PIC12F629
;
; Hardware:
;   - PIC12F629 on its internal 4 MHz oscillator, GP3/MCLR (pin 4) to Vpp
;   - LED + 470 ohm resistor from GP2 (pin 5) to ground
;
; Build:  gpasm -a inhx8m -o blink629.hex blink629.asm
;         gpasm -a inhx8m -D PROTECT -o protect629.hex blink629.asm
; PROTECT turns on code and data protection.
;==========================================================================

        list    p=12f629, r=dec
        #include <p12f629.inc>

        ifdef PROTECT
        __config _CP_ON & _CPD_ON & _BOREN_ON & _MCLRE_ON & _PWRTE_ON & _WDT_OFF & _INTRC_OSC_NOCLKOUT
        else
        __config _CP_OFF & _CPD_OFF & _BOREN_ON & _MCLRE_ON & _PWRTE_ON & _WDT_OFF & _INTRC_OSC_NOCLKOUT
        endif
        __idlocs 0x0629

LED_PORT        equ     GPIO
LED_TRIS        equ     TRISIO
LED_BIT         equ     2

        #include "osccal_blink_code.inc"
