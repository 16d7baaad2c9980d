/* The part of fontconfig's interface the engine's font lookup uses, for platforms without
 * fontconfig (the browser). Fonts come from a list file the bundle carries instead of a scan of
 * the system: see FontList.cpp for its format. */
#ifndef SPRIG_WEB_FONTLIST_FONTCONFIG_H
#define SPRIG_WEB_FONTLIST_FONTCONFIG_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef unsigned char FcChar8;
typedef uint32_t FcChar32;
typedef int FcBool;
#define FcFalse 0
#define FcTrue 1

#define FC_FAMILY "family"
#define FC_FILE "file"
#define FC_INDEX "index"
#define FC_SCALABLE "scalable"
#define FC_CHARSET "charset"

typedef enum {
    FcResultMatch,
    FcResultNoMatch,
    FcResultTypeMismatch,
    FcResultNoId,
    FcResultOutOfMemory
} FcResult;
typedef enum { FcMatchPattern, FcMatchFont, FcMatchScan } FcMatchKind;

typedef struct _FcConfig FcConfig;
typedef struct _FcPattern FcPattern;
typedef struct _FcCharSet FcCharSet;
typedef struct _FcObjectSet FcObjectSet;
typedef struct _FcFontSet {
    int nfont;
    int sfont;
    FcPattern** fonts;
} FcFontSet;

/* Reads the font list (SPRIG_FONT_LIST in the environment, else /fonts/fonts.list). Null when
 * it cannot be read. */
FcConfig* FcInitLoadConfigAndFonts(void);
void FcConfigDestroy(FcConfig* config);

FcPattern* FcPatternCreate(void);
void FcPatternDestroy(FcPattern* p);
FcBool FcPatternAddString(FcPattern* p, const char* object, const FcChar8* s);
FcBool FcPatternAddBool(FcPattern* p, const char* object, FcBool b);
FcResult FcPatternGetString(const FcPattern* p, const char* object, int n, FcChar8** s);
FcResult FcPatternGetInteger(const FcPattern* p, const char* object, int n, int* i);
FcResult FcPatternGetBool(const FcPattern* p, const char* object, int n, FcBool* b);
FcResult FcPatternGetCharSet(const FcPattern* p, const char* object, int n, FcCharSet** c);

/* The list carries its own order and matches; these change nothing. */
FcBool FcConfigSubstitute(FcConfig* config, FcPattern* p, FcMatchKind kind);
void FcDefaultSubstitute(FcPattern* p);

/* The list's match for the pattern's family, else its first font. */
FcPattern* FcFontMatch(FcConfig* config, FcPattern* p, FcResult* result);
/* Every font of the list in its order. */
FcFontSet* FcFontSort(FcConfig* config, FcPattern* p, FcBool trim, FcCharSet** csp, FcResult* result);
FcFontSet* FcFontList(FcConfig* config, FcPattern* p, FcObjectSet* os);
void FcFontSetDestroy(FcFontSet* s);

FcObjectSet* FcObjectSetBuild(const char* first, ...);
void FcObjectSetDestroy(FcObjectSet* os);

FcCharSet* FcCharSetCopy(FcCharSet* c);
void FcCharSetDestroy(FcCharSet* c);
FcBool FcCharSetHasChar(const FcCharSet* c, FcChar32 ucs4);

#ifdef __cplusplus
}
#endif

#endif
