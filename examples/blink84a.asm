;==========================================================================
; blink84a.asm - the LED blinker for a PIC16F84A
;
; Hardware:
;   - PIC16F84A with a 4 MHz crystal (XT oscillator)
;   - LED + 470 ohm resistor from RB0 (pin 6) to ground
;
; The blink rate is kept in the data EEPROM: byte 0 holds the delay
; between toggles in units of about 10 ms.  Change it with the
; programmer and the LED blinks faster or slower without touching the
; code.  A value of 0 means "use the built-in default".
;
; Build:  gpasm -a inhx8m -o blink84a.hex blink84a.asm
;==========================================================================

        list    p=16f84a, r=dec
        #include <p16f84a.inc>

        errorlevel -302         ; no "register not in bank 0" nagging

        __config _CP_OFF & _WDT_OFF & _PWRTE_ON & _XT_OSC  ; 3FF1: timer ON is bit 3 clear
        __idlocs 0x12AF         ; ID locations hold 1, 2, A, F

        #include "blink_code.inc"

