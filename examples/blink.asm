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

DEFAULT_RATE    equ     50      ; 50 x 10 ms = 0.5 s when EE byte 0 is 0
LED             equ     0       ; LED bit on PORTB

;--------------------------------------------------------------------------
; Variables (general purpose RAM starts at 0x0C)
;--------------------------------------------------------------------------
        cblock  0x0C
          rate                  ; delay between toggles, in 10 ms units
          count1                ; inner delay counter
          count2                ; middle delay counter
          count3                ; outer delay counter
        endc

;--------------------------------------------------------------------------
; Reset and interrupt vectors
;--------------------------------------------------------------------------
        org     0x000
reset
        goto    start

        org     0x004
isr
        retfie                  ; interrupts are never enabled

;--------------------------------------------------------------------------
; Set up the port and fetch the blink rate from the data EEPROM
;--------------------------------------------------------------------------
start
        bcf     STATUS, RP0     ; bank 0
        clrf    PORTB           ; LED off before the pin becomes an output
        bsf     STATUS, RP0     ; bank 1
        movlw   b'11111110'     ; RB0 output, RB1..RB7 inputs
        movwf   TRISB
        bcf     STATUS, RP0     ; back to bank 0

        clrf    EEADR           ; EE address 0
        bsf     STATUS, RP0
        bsf     EECON1, RD      ; start the read (done in one cycle)
        bcf     STATUS, RP0
        movf    EEDATA, W       ; W = EE byte 0, Z set if it is 0
        btfsc   STATUS, Z
        movlw   DEFAULT_RATE    ; empty byte: fall back to the default
        movwf   rate

;--------------------------------------------------------------------------
; Main loop: toggle the LED, wait, repeat forever
;--------------------------------------------------------------------------
main
        movlw   1 << LED
        xorwf   PORTB, F        ; toggle RB0
        call    delay
        goto    main

;--------------------------------------------------------------------------
; delay - wait about rate x 10 ms (1 us per instruction at 4 MHz)
;   inner loop: 256 x 3 cycles = ~768 us, run 13 times = ~10 ms
;--------------------------------------------------------------------------
delay
        movf    rate, W
        movwf   count3
delay_outer
        movlw   13
        movwf   count2
delay_middle
        clrf    count1          ; 0 means 256 passes
delay_inner
        decfsz  count1, F
        goto    delay_inner
        decfsz  count2, F
        goto    delay_middle
        decfsz  count3, F
        goto    delay_outer
        return

;--------------------------------------------------------------------------
; Data EEPROM contents (0x2100 is where the EE data lives in the hex file)
;--------------------------------------------------------------------------
        org     0x2100
        de      25              ; byte 0: blink rate, 25 x 10 ms = 250 ms
        de      "isp84", 0      ; bytes 1..6: a little tag

        end
