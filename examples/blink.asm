;==========================================================================
; blink.asm - blink an LED on RB0 of a PIC16C84
;
; Hardware:
;   - PIC16C84 with a 4 MHz crystal (XT oscillator)
;   - LED + 470 ohm resistor from RB0 (pin 6) to ground
;
; The blink rate is kept in the data EEPROM: byte 0 holds the delay
; between toggles in units of about 10 ms.  Change it with the
; programmer and the LED blinks faster or slower without touching the
; code.  A value of 0 means "use the built-in default".
;
; Build:  gpasm -a inhx8m -o blink.hex blink.asm
;==========================================================================

        list    p=16c84, r=dec
        #include <p16c84.inc>

        errorlevel -302         ; no "register not in bank 0" nagging

        __config _CP_OFF & _WDT_OFF & _PWRTE_ON & _XT_OSC
        __idlocs 0x12AF         ; ID locations hold 1, 2, A, F

        #include "blink_code.inc"

