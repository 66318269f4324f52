/* A script extension module for the tests: the four exports of the module navigator, each
   left out or emptied by a definition, so that one source makes every variant. Texts are
   Windows-1251 with CR LF between lines. */
#define EXPORT __attribute__((visibility("default")))

#ifndef NO_INFOFUNC
EXPORT const char *InfoFunc(void) { return "functions"; }
#endif
#ifndef NO_NAMEFUNC
#ifdef EMPTY_INFOPROC
EXPORT const char *NameFunc(void) { return "Avg"; }
#else
EXPORT const char *NameFunc(void) { return "Sum\r\nMul\r\n"; }
#endif
#endif
#ifndef NO_INFOPROC
EXPORT const char *InfoProc(void)
{
#ifdef EMPTY_INFOPROC
    return "";
#else
    return "commands";
#endif
}
#endif
#ifndef NO_NAMEPROC
/* "Beep" and "Сигнал" */
EXPORT const char *NameProc(void) { return "Beep\r\n\xD1\xE8\xE3\xED\xE0\xEB"; }
#endif
