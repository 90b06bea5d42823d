// The DOS services the programs call through int 21h, by the names of a DOS programmer's
// reference: each function's number (for AH), what AL selects of a function, the handles every
// program starts with, the error codes DOS returns in AX with the carry flag set, and the
// attribute bits of a directory entry and of a device. The one table for the host layer and,
// through the preprocessor, the start-up.
#ifndef VELGARIN_INT21_H
#define VELGARIN_INT21_H

#ifdef __ASSEMBLER__
#define DOSNAME(name, value) .equ name, value
#else
#define DOSNAME(name, value) constexpr unsigned name = value;
#endif

// The functions.
DOSNAME(getdrive, 0x19)        // AL: the current drive, 0 for A
DOSNAME(settransferarea, 0x1A) // DS:DX: where findfirst and findnext put what they find
DOSNAME(createfile, 0x3C)      // CX attributes, DS:DX path; AX: a handle of the file, now empty
DOSNAME(openfile, 0x3D)        // AL access, DS:DX path; AX: a handle
DOSNAME(closefile, 0x3E)       // BX handle
DOSNAME(readfile, 0x3F)        // BX handle, CX bytes into DS:DX; AX: the bytes read
DOSNAME(writefile, 0x40)       // BX handle, CX bytes from DS:DX; AX: the bytes written
DOSNAME(deletefile, 0x41)      // DS:DX path
DOSNAME(seekfile, 0x42)        // AL origin, BX handle, CX:DX distance; DX:AX: the new position
DOSNAME(fileattributes, 0x43)  // AL get or set, CX attributes, DS:DX path; CX: the attributes
DOSNAME(getversion, 0x30)      // AL: the major version, AH the minor
DOSNAME(getcurrentfolder,
        0x47)                 // DL drive (0 the current one), DS:SI 64 bytes: its path, "" the root
DOSNAME(exitprogram, 0x4C)    // AL: the exit status, which ERRORLEVEL tests
DOSNAME(findfirst, 0x4E)      // CX attributes also found, DS:DX pattern
DOSNAME(findnext, 0x4F)       // the search findfirst began, in the transfer area
DOSNAME(getlistoflists, 0x52) // ES:BX: DOS's own tables, the device chain's first header among them
DOSNAME(renamefile, 0x56)     // DS:DX path, ES:DI new path
DOSNAME(filetime, 0x57)       // AL get or set, BX handle; CX: the last write's time, DX its date

// What AL selects.
DOSNAME(readaccess, 0)    // openfile: for reading
DOSNAME(writeaccess, 1)   // openfile: for writing
DOSNAME(fromstart, 0)     // seekfile: from the start of the file
DOSNAME(fromcurrent, 1)   // seekfile: from the handle's place
DOSNAME(fromend, 2)       // seekfile: from the end of the file
DOSNAME(gettime, 0)       // filetime
DOSNAME(getattributes, 0) // fileattributes
DOSNAME(setattributes, 1) // fileattributes

// The handles every program starts with.
DOSNAME(standardoutput, 1)
DOSNAME(standarderror, 2)

// The errors.
DOSNAME(filenotfound, 2)
DOSNAME(pathnotfound, 3)
DOSNAME(toomanyopenfiles, 4)
DOSNAME(accessdenied, 5)
DOSNAME(invaliddrive, 15)
DOSNAME(nomorefiles, 18)

// The attribute bits.
DOSNAME(readonly, 0x01)
DOSNAME(hidden, 0x02)
DOSNAME(system, 0x04)
DOSNAME(volumelabel, 0x08)
DOSNAME(folder, 0x10)
DOSNAME(archive, 0x20) // changed since the last backup

// A device header's attribute: a character device, not a block device (a drive).
DOSNAME(characterdevice, 0x8000)

#undef DOSNAME

#endif
