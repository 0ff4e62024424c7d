/* The host interface of libr14quartos.so: four functions with C linkage and no result.
 * Call them on the host's user-interface thread, in this order: DBSyncXE, SetEmpresa
 * (optional, repeatable), Ex_F_RMapeamentoExpedicaoQuatosV6 (once or more), LibExit; a call
 * from another thread raises and does nothing.
 * A failure leaves a function as a C++ exception derived from std::exception; what() holds
 * the database's or the library's message (never a password) in the locale's 8-bit encoding,
 * at most about 1,000 characters.
 * On Windows a failure leaves as a structured exception instead, which a host in any language
 * catches: code R14QUARTOS_FAILURE_CODE, not continuable, four arguments (ExceptionInformation):
 * [0] the message in UTF-16 (const wchar_t*, NUL-terminated), [1] its length in UTF-16 units,
 * [2] the message in the ANSI code page (const char*, NUL-terminated), [3] its length in bytes.
 * Both texts stay valid until the next failure on the same thread or until the library is
 * unloaded. With R14_HOST_ERRORS=c++ in the process's environment at the moment of the failure,
 * a host built with the library's compiler and C++ runtime (mingw-w64 g++, posix threads,
 * libstdc++-6.dll) gets the C++ exception there too. */
#ifndef R14QUARTOS_H
#define R14QUARTOS_H

#include <stdint.h>

/* 0xE0 (error, customer-defined) followed by "R14" in ASCII. */
#define R14QUARTOS_FAILURE_CODE 0xE0523134UL

#ifdef __cplusplus
extern "C" {
#endif

/* Applies the NAME=VALUE settings text ("SERVER NAME", "USER NAME", "PASSWORD",
 * "DEFAULT COMPANY"; 8-bit locale encoding, NUL-terminated, may be null) and connects. */
void DBSyncXE(int32_t ignored1, int32_t ignored2, const char* settings);
/* Sets the current company of the open database session. */
void SetEmpresa(double company);
/* Opens a report window; modal != 0 blocks until it closes. */
void Ex_F_RMapeamentoExpedicaoQuatosV6(int32_t ignored, uint8_t modal);
/* Frees the lookup dialogs and the session module; a second call frees nothing. */
void LibExit(void);

#ifdef __cplusplus
}
#endif

#endif
