;==========================================================================
; blink676.asm - the LED blinker for a PIC16F676
;
; Hardware:
;   - PIC16F676 on its internal 4 MHz oscillator, RA3/MCLR (pin 4) to Vpp
;   - LED + 470 ohm resistor from RC0 (pin 10) to ground
;
; Build:  gpasm -a inhx8m -o blink676.hex blink676.asm
;         gpasm -a inhx8m -D PROTECT -o protect676.hex blink676.asm
; PROTECT turns on code and data protection.
;==========================================================================

        list    p=16f676, r=dec
        #include <p16f676.inc>

        ifdef PROTECT
        __config _CP_ON & _CPD_ON & _BOREN_ON & _MCLRE_ON & _PWRTE_ON & _WDT_OFF & _INTRC_OSC_NOCLKOUT
        else
        __config _CP_OFF & _CPD_OFF & _BOREN_ON & _MCLRE_ON & _PWRTE_ON & _WDT_OFF & _INTRC_OSC_NOCLKOUT
        endif
        __idlocs 0x0676

LED_PORT        equ     PORTC
LED_TRIS        equ     TRISC
OSCCAL_WORD     equ     0x80    ; a mid-range value, for the simulator
LED_BIT         equ     0

        #include "osccal_blink_code.inc"
