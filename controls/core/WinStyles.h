#pragma once
// Style and text-format bits that the widgets take from their owners, with the values the
// owners' layouts were written against.

// Button types and alignment (low byte and bits 0xF00 of a button style).
inline constexpr unsigned BS_PUSHBUTTON = 0x0;
inline constexpr unsigned BS_CHECKBOX = 0x2;
inline constexpr unsigned BS_AUTOCHECKBOX = 0x3;
inline constexpr unsigned BS_RADIOBUTTON = 0x4;
inline constexpr unsigned BS_AUTORADIOBUTTON = 0x9;
inline constexpr unsigned BS_OWNERDRAW = 0xB;
inline constexpr unsigned BS_LEFT = 0x100;
inline constexpr unsigned BS_RIGHT = 0x200;
inline constexpr unsigned BS_CENTER = 0x300;

// Static styles.
inline constexpr unsigned SS_LEFT = 0x0;
inline constexpr unsigned SS_CENTER = 0x1;
inline constexpr unsigned SS_RIGHT = 0x2;
inline constexpr unsigned SS_LEFTNOWORDWRAP = 0xC;
inline constexpr unsigned SS_NOPREFIX = 0x80;
inline constexpr unsigned SS_NOTIFY = 0x100;
inline constexpr unsigned SS_CENTERIMAGE = 0x200;
inline constexpr unsigned SS_ENDELLIPSIS = 0x4000;
inline constexpr unsigned SS_PATHELLIPSIS = 0x8000;
inline constexpr unsigned SS_WORDELLIPSIS = 0xC000;
inline constexpr unsigned SS_ELLIPSISMASK = 0xC000;

// Text-drawing format.
inline constexpr unsigned DT_LEFT = 0x0;
inline constexpr unsigned DT_CENTER = 0x1;
inline constexpr unsigned DT_RIGHT = 0x2;
inline constexpr unsigned DT_VCENTER = 0x4;
inline constexpr unsigned DT_BOTTOM = 0x8;
inline constexpr unsigned DT_WORDBREAK = 0x10;
inline constexpr unsigned DT_SINGLELINE = 0x20;
inline constexpr unsigned DT_NOPREFIX = 0x800;
inline constexpr unsigned DT_PATH_ELLIPSIS = 0x4000;
inline constexpr unsigned DT_END_ELLIPSIS = 0x8000;
inline constexpr unsigned DT_WORD_ELLIPSIS = 0x40000;

// Button kinds that a skinned button takes from its template style.
enum ButtonKind : int {
  kButtonKindOwnerDraw = 0,  // painted by the widget
  kButtonKindCheck = 2,      // left to the default painting
  kButtonKindRadio = 4,      // not painted at all
};

// Kind of a skinned button from the type bits of its style: a check-box type (or a control that
// is owner-drawn already) keeps the default painting, an auto radio button paints nothing.
constexpr int ButtonKindFromStyle(unsigned dwStyle) {
  const unsigned t = dwStyle & 0xFF;
  if ((t & 3) == 3) return kButtonKindCheck;
  if ((t & 9) == 9) return kButtonKindRadio;
  return kButtonKindOwnerDraw;
}

// Horizontal text alignment of a button from the alignment bits of its style.
constexpr unsigned ButtonTextAlignFromStyle(unsigned dwStyle) {
  switch (dwStyle & 0xF00) {
    case BS_LEFT:
      return DT_LEFT;
    case BS_RIGHT:
      return DT_RIGHT;
    default:
      return DT_CENTER;
  }
}

// Text format of a transparent static from its static style.
constexpr unsigned TransparentStaticFormat(unsigned dwStyle) {
  unsigned f = 0;
  if (dwStyle & SS_RIGHT) f |= DT_RIGHT;
  if (dwStyle & SS_CENTER) f |= DT_CENTER;
  if (dwStyle & SS_CENTERIMAGE) f |= DT_VCENTER | DT_SINGLELINE;
  if (dwStyle & SS_NOPREFIX) f |= DT_NOPREFIX;
  const unsigned ellipsis = dwStyle & SS_ELLIPSISMASK;
  if (ellipsis) {
    f |= DT_WORD_ELLIPSIS;
    if (dwStyle & SS_ENDELLIPSIS) f |= DT_END_ELLIPSIS;
    if (dwStyle & SS_PATHELLIPSIS) f |= DT_PATH_ELLIPSIS;
  }
  if (!ellipsis && !(dwStyle & SS_CENTERIMAGE) &&
      (dwStyle & SS_LEFTNOWORDWRAP) != SS_LEFTNOWORDWRAP)
    f |= DT_WORDBREAK;
  return f;
}

// Show commands of the widgets' ShowWindow.
inline constexpr int SW_HIDE = 0;
inline constexpr int SW_SHOW = 5;
