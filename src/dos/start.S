// The entry of VELGARIN.COM. DOS loads the file at 100h of one segment, with CS = DS = ES = SS
// and the program segment prefix below it, and jumps here.
        .code16
        .section .start, "ax"
        .globl _start
_start:
        cld
        // PSP:2 holds the first segment past the memory DOS gave the program: it must reach past
        // the stack.
        movw    2, %ax
        movw    %cs, %bx
        subw    %bx, %ax
        cmpw    $__paragraphs, %ax
        jb      nomemory
        // The compiled code addresses the stack through ESP: its upper half must be 0.
        movl    $__stack_top, %esp
        calll   dosinit
        pushl   $dosargv
        pushl   %eax
        calll   main
        movb    $0x4c, %ah
        int     $0x21
nomemory:
        movw    $nomemorytext, %dx
        movb    $0x09, %ah
        int     $0x21
        movw    $0x4c00, %ax
        int     $0x21
nomemorytext:
        .ascii  "Error: Not enough memory!\r\n$"
        .section .note.GNU-stack, "", @progbits
