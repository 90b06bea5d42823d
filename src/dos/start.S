// The entry of VELGARIN.COM and VELGLIST.COM, assembled for each: DOSPROGRAM is the program's
// name and DOSFAILURE its exit status for a run that stops before it begins. DOS loads the file at
// 100h of one segment, with CS = DS = ES = SS and the program segment prefix below it, and jumps
// here.
#undef i386 // the preprocessor's macro, not the processor named below
#include "int21.h"

        .code16
        .section .start, "ax"
        // Up to start386 this is 8086 code: an 8086 would read 386 code as other instructions and
        // a 286 would trap on it, so both must be told before they get that far.
        .arch i8086
        .globl _start
_start:
        cld
        // FLAGS bits 12 to 15 are always set on an 8086 (and 186) and always clear on a 286 in
        // real mode; a 386 lets a program set bits 12 to 14.
        pushf
        popw    %bx
        movw    %bx, %ax
        andw    $0x0FFF, %ax
        pushw   %ax
        popf
        pushf
        popw    %ax
        andw    $0xF000, %ax
        cmpw    $0xF000, %ax
        je      no386
        movw    %bx, %ax
        orw     $0x7000, %ax
        pushw   %ax
        popf
        pushf
        popw    %ax
        pushw   %bx
        popf
        testw   $0x7000, %ax
        jz      no386
        // PSP:2 holds the first segment past the memory DOS gave the program: it must reach past
        // the stack.
        movw    2, %ax
        movw    %cs, %bx
        subw    %bx, %ax
        cmpw    $__paragraphs, %ax
        jb      nomemory
        jmp     start386
no386:
        movw    $nocputext, %dx
        movw    $nocpulength, %cx
        jmp     stop
nomemory:
        movw    $nomemorytext, %dx
        movw    $nomemorylength, %cx
stop:
        // On the error stream, which no redirection of the output (velglist's listing) takes.
        movw    $standarderror, %bx
        movb    $writefile, %ah
        int     $0x21
failed:
        movw    $(exitprogram << 8 | DOSFAILURE), %ax
        int     $0x21

        .arch i386
        .globl start386
start386:
        // The compiled code addresses the stack through ESP: its upper half must be 0.
        movl    $__stack_top, %esp
        calll   dosinit
        // The start-up refused the command line, and said why.
        testl   %eax, %eax
        js      failed
        pushl   $dosargv
        pushl   %eax
        calll   main
        // What the program has to say after its run, where its build gives it something
        // (VELGARIN.COM: batchnote.cc); for one without, the weak symbol is 0.
        movl    $dosafterrun, %ecx
        jecxz   finished
        pushl   %eax
        calll   *%ecx
        popl    %eax
finished:
        movb    $exitprogram, %ah
        int     $0x21
        .weak   dosafterrun

        .section .rodata
nocputext:
        .ascii  "Error: ", DOSPROGRAM, " needs a 386 or later CPU!\r\n"
        nocpulength = . - nocputext
nomemorytext:
        .ascii  "Error: Not enough memory!\r\n"
        nomemorylength = . - nomemorytext

        // main's argv[0].
        .data
        .globl dosname
dosname:
        .asciz  DOSPROGRAM
        .section .note.GNU-stack, "", @progbits
