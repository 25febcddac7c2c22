;==========================================================================
; blink675.asm - the LED blinker for a PIC12F675
;
; Hardware:
;   - PIC12F675 on its internal 4 MHz oscillator, GP3/MCLR (pin 4) to Vpp
;   - LED + 470 ohm resistor from GP2 (pin 5) to ground
;
; Build:  gpasm -a inhx8m -o blink675.hex blink675.asm
;         gpasm -a inhx8m -D PROTECT -o protect675.hex blink675.asm
;         gpasm -a inhx8m -D MCLR_OFF -o intosc675.hex blink675.asm
; PROTECT turns on code and data protection.  MCLR_OFF makes GP3 an input,
; as most PIC12F675 projects do: the chip then runs its program as soon as
; it is powered, and only a programmer that switches VDD reaches it again.
;==========================================================================

        list    p=12f675, r=dec
        #include <p12f675.inc>

        ifdef MCLR_OFF
        __config _CP_OFF & _CPD_OFF & _BOREN_ON & _MCLRE_OFF & _PWRTE_ON & _WDT_OFF & _INTRC_OSC_NOCLKOUT
        else
        ifdef PROTECT
        __config _CP_ON & _CPD_ON & _BOREN_ON & _MCLRE_ON & _PWRTE_ON & _WDT_OFF & _INTRC_OSC_NOCLKOUT
        else
        __config _CP_OFF & _CPD_OFF & _BOREN_ON & _MCLRE_ON & _PWRTE_ON & _WDT_OFF & _INTRC_OSC_NOCLKOUT
        endif
        endif
        __idlocs 0x0675

LED_PORT        equ     GPIO
LED_TRIS        equ     TRISIO
OSCCAL_WORD     equ     0x80    ; a mid-range value, for the simulator
LED_BIT         equ     2

        #include "osccal_blink_code.inc"
