/*
 * Declares the enumerations inside a Q_NAMESPACE so that each Q_ENUM_NS registers its value names
 * with the namespace's meta-object, letting names and ordinals convert both ways. TAnchors alone
 * is a flag set, built from single-bit values.
 */
#pragma once
// Enumerations of the class library that design objects publish; value names are the class
// library's own, so properties read and write them by ordinal or by name.
#include <QObject>

namespace vrl::vcl {
// Q_NAMESPACE must come before every Q_ENUM_NS and Q_FLAG_NS here. It gives the namespace the
// static meta-object those macros register into, and it needs moc to run on this header.
Q_NAMESPACE

enum TAlignment { taLeftJustify, taRightJustify, taCenter };
// Values take their ordinal from their position: taLeftJustify 0, taRightJustify 1, taCenter 2.
// Inserting or reordering names in any of these enums changes what a stored ordinal means.
Q_ENUM_NS(TAlignment)

enum TTextLayout { tlTop, tlCenter, tlBottom };
Q_ENUM_NS(TTextLayout)

enum TButtonLayout { blGlyphLeft, blGlyphRight, blGlyphTop, blGlyphBottom };
Q_ENUM_NS(TButtonLayout)

enum TEditCharCase { ecNormal, ecUpperCase, ecLowerCase };
Q_ENUM_NS(TEditCharCase)

enum TScrollStyle { ssNone, ssHorizontal, ssVertical, ssBoth };
Q_ENUM_NS(TScrollStyle)

enum TProgressBarOrientation { pbHorizontal, pbVertical };
Q_ENUM_NS(TProgressBarOrientation)

enum TComboBoxStyle { csDropDown, csSimple, csDropDownList, csOwnerDrawFixed, csOwnerDrawVariable };
Q_ENUM_NS(TComboBoxStyle)

enum TSkinImageType { sitHorizontal, sitVertical };
// sitHorizontal is 0 and sitVertical 1. The sprite button defaults to sitVertical and cuts its
// strip into frames stacked top to bottom.
Q_ENUM_NS(TSkinImageType)

enum TAnchorKind { akLeft = 1, akTop = 2, akRight = 4, akBottom = 8 };
// Each kind is one bit so that anchors combine: akLeft | akTop is 3 and all four give 15.
// Q_DECLARE_FLAGS names the QFlags type, and Q_FLAG_NS registers it so a set reads and writes as
// names joined by |.
Q_DECLARE_FLAGS(TAnchors, TAnchorKind)
Q_FLAG_NS(TAnchors)

enum TjvShapeType {
    jstRectangle, jstSquare, jstRoundRect, jstRoundSquare, jstEllipse, jstCircle, jstValve,
    jstValveUp, jstHouse, jstTriangleRight, jstTriangleUp, jstTriangleLeft, jstTriangleDown,
    jstArrowRight, jstArrowUp, jstArrowLeft, jstArrowDown, jstDiamond, jstOctagon, jstHexagon,
    jstHexagonFlat, jstUBarUp, jstUBarLeft, jstUBarDown, jstUBarRight, jstChairLeft,
    jstChairRight, jstBowlLeft, jstBowlRight, jstBowlDown, jstBowlUp, jstIBar, jstHBar,
    jst4Point, jstWaggle, jstCloudLeft, jstCloudRight, jstDoubleOval, jstDoubleOvalV, jstTorus,
    jstFrame, jstFrameNarrow, jstLBarUpLeft, jstLBarUpRight, jstLBarLeft, jstLBarRight,
    jst2HoleHoriz, jst2HoleVert, jstCubeUpRight, jstCubeUpLeft, jstCubeDownRight,
    jstCubeDownLeft, jstCubeHalf, jstRoofRight, jstRoofLeft, jstRoofFront, jstRoofBack,
    jstPyramid, jstMoret, jstZ, jstN, jstMatta, jstPistacheTop, jstPistacheBottom,
    jstPistacheLeft, jstPistacheRight, jst1Hole, jst1HoleBig, jstflower
};
Q_ENUM_NS(TjvShapeType)

enum TjvFillDirection {
    jgdUp, jgdDown, jgdLeft, jgdRight, jgdRectOut, jgdRectIn, jgdHorizCenter, jgdVertCenter,
    jgdCircOut, jgdCircIn, jgdNWSE, jgdNESW, jgdSENW, jgdSWNE, jgdUright, jgdULeft, jgdUUp,
    jgdUDown, jgdRCMix, jgdRCModulo, jgdQuatro, jgdDuo, jgdLNE, jgdLNW, jgdUpDown, jgdLeftRight
};
Q_ENUM_NS(TjvFillDirection)

// The video window's renderer: plain or the video mixing renderer, and the mixing renderer's own
// mode.
enum TVideoMode { vmNormal, vmVMR };
Q_ENUM_NS(TVideoMode)

enum TVMRVideoMode { vmrWindowed, vmrWindowless, vmrRenderless };
Q_ENUM_NS(TVMRVideoMode)

enum TQBarOrientation { boHorizontal, boVertical };
Q_ENUM_NS(TQBarOrientation)

enum TQBarKind { bkFlat, bkCylinder };
Q_ENUM_NS(TQBarKind)

enum TQBarLook { blMetal, blGlass };
Q_ENUM_NS(TQBarLook)

} // namespace vrl::vcl

// Must sit at global scope, after the namespace closes, so that combining two TAnchorKind values
// with | yields TAnchors rather than int.
Q_DECLARE_OPERATORS_FOR_FLAGS(vrl::vcl::TAnchors)
