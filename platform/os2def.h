// Base types and helper macros of the OS/2 programming interface, as the
// program's own code spells them. Fixed widths: the program stores some of
// these in records whose layout does not depend on the host.
#pragma once

#include <cstddef>
#include <cstdint>

#define EXPENTRY
#define APIENTRY

typedef uint32_t ULONG;
typedef int32_t LONG;
typedef uint16_t USHORT;
typedef int16_t SHORT;
typedef uint8_t UCHAR;
typedef uint8_t BYTE;
typedef char CHAR;
typedef uint32_t BOOL;
typedef void VOID;
typedef void* PVOID;
typedef char* PSZ;
typedef const char* PCSZ;
typedef ULONG* PULONG;
typedef LONG* PLONG;
typedef USHORT* PUSHORT;
typedef BYTE* PBYTE;
typedef ULONG APIRET;
typedef ULONG ERRORID;

#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif

// Handles are 32-bit values; 0 is the null handle.
typedef ULONG LHANDLE;
typedef LHANDLE HWND;
typedef LHANDLE HAB;
typedef LHANDLE HMQ;
typedef LHANDLE HPS;
typedef LHANDLE HPOINTER;
typedef LHANDLE HMODULE;
typedef LHANDLE HLIB;
typedef LHANDLE HACCEL;
typedef LHANDLE HINI;
typedef LHANDLE HBITMAP;
typedef HWND* PHWND;
#define NULLHANDLE ((LHANDLE)0)

// Message parameters and results carry 32-bit values or pointers.
typedef void* MPARAM;
typedef void* MRESULT;
#define MPVOID ((MPARAM)0)

#define MAKEULONG(l, h) ((ULONG)(((USHORT)(l)) | ((ULONG)((USHORT)(h))) << 16))
#define MAKELONG(l, h) ((LONG)MAKEULONG(l, h))
#define MAKEUSHORT(l, h) ((USHORT)(((UCHAR)(l)) | ((USHORT)((UCHAR)(h))) << 8))
#define LOUSHORT(l) ((USHORT)((ULONG)(l)))
#define HIUSHORT(l) ((USHORT)(((ULONG)(l)) >> 16))
#define LOUCHAR(w) ((UCHAR)(w))
#define HIUCHAR(w) ((UCHAR)(((USHORT)(w)) >> 8))

#define MPFROMP(p) ((MPARAM)(p))
#define MPFROMHWND(h) ((MPARAM)(uintptr_t)(ULONG)(h))
#define MPFROMCHAR(c) ((MPARAM)(uintptr_t)(USHORT)(c))
#define MPFROMSHORT(s) ((MPARAM)(uintptr_t)(USHORT)(s))
#define MPFROM2SHORT(s1, s2) ((MPARAM)(uintptr_t)MAKEULONG(s1, s2))
#define MPFROMSH2CH(s, c1, c2) ((MPARAM)(uintptr_t)MAKEULONG(s, MAKEUSHORT(c1, c2)))
#define MPFROMLONG(l) ((MPARAM)(uintptr_t)(ULONG)(l))

#define PVOIDFROMMP(mp) ((PVOID)(mp))
#define HWNDFROMMP(mp) ((HWND)(ULONG)(uintptr_t)(mp))
#define CHAR1FROMMP(mp) ((UCHAR)(ULONG)(uintptr_t)(mp))
#define CHAR2FROMMP(mp) ((UCHAR)((ULONG)(uintptr_t)(mp) >> 8))
#define CHAR3FROMMP(mp) ((UCHAR)((ULONG)(uintptr_t)(mp) >> 16))
#define CHAR4FROMMP(mp) ((UCHAR)((ULONG)(uintptr_t)(mp) >> 24))
#define SHORT1FROMMP(mp) ((USHORT)(ULONG)(uintptr_t)(mp))
#define SHORT2FROMMP(mp) ((USHORT)((ULONG)(uintptr_t)(mp) >> 16))
#define LONGFROMMP(mp) ((ULONG)(uintptr_t)(mp))

#define MRFROMP(p) ((MRESULT)(p))
#define MRFROMSHORT(s) ((MRESULT)(uintptr_t)(USHORT)(s))
#define MRFROM2SHORT(s1, s2) ((MRESULT)(uintptr_t)MAKEULONG(s1, s2))
#define MRFROMLONG(l) ((MRESULT)(uintptr_t)(ULONG)(l))
#define PVOIDFROMMR(mr) ((PVOID)(mr))
#define SHORT1FROMMR(mr) ((USHORT)(ULONG)(uintptr_t)(mr))
#define SHORT2FROMMR(mr) ((USHORT)((ULONG)(uintptr_t)(mr) >> 16))
#define LONGFROMMR(mr) ((ULONG)(uintptr_t)(mr))

struct POINTL {
    LONG x;
    LONG y;
};
typedef POINTL* PPOINTL;

struct POINTS {
    SHORT x;
    SHORT y;
};

struct RECTL {
    LONG xLeft;
    LONG yBottom;
    LONG xRight;
    LONG yTop;
};
typedef RECTL* PRECTL;

struct SIZEL {
    LONG cx;
    LONG cy;
};
typedef SIZEL* PSIZEL;

// Unicode and locale services share these.
typedef uint16_t UniChar;
