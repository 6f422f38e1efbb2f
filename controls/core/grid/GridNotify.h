#pragma once
// What the grid reports to its owner: notify codes (carried with the control id and the cell),
// the context-menu commands that reach the owner, and key codes of the grid and its editors.

// Names are kept in a namespace of their own: list and report widgets use the same names.
namespace grid {

// Notify codes, sent with the row and column they concern.
constexpr int LVN_ITEMCHANGING = -100;    // the focus leaves a cell
constexpr int LVN_ITEMCHANGED = -101;     // a cell receives the focus
constexpr int LVN_DELETEITEM = -103;      // Delete pressed on the focus cell
constexpr int LVN_BEGINLABELEDIT = -105;  // before a change of a cell for the user
constexpr int LVN_ENDLABELEDIT = -106;    // after such a change
constexpr int LVN_BEGINDRAG = -109;       // a drag of the selection starts
constexpr int NM_DBLCLK = -3;             // double click on a row's first columns

}  // namespace grid

// Commands of the grid's context menu; the chosen one goes to the owner.
constexpr int ID_GRID_SAVE_PRESET = 713;
constexpr int ID_GRID_LOAD_PRESET = 714;
constexpr int ID_GRID_DELETE_PRESET = 715;

namespace grid {

// Control id of the in-place editor, its alignment styles, the drop-down editor's list styles and
// the control id of that editor's edit part.
constexpr int IDC_INPLACE_CONTROL = 8;
constexpr unsigned ES_CENTER = 0x1;
constexpr unsigned ES_RIGHT = 0x2;
constexpr int CBS_DROPDOWN = 2;
constexpr int CBS_DROPDOWNLIST = 3;
constexpr int IDC_COMBOEDIT = 1001;

// Key codes the grid and its editors pass around (the first key of an edit, the key that ended
// it). Printable characters travel as their own code.
constexpr unsigned VK_LBUTTON = 0x01;
constexpr unsigned VK_BACK = 0x08;
constexpr unsigned VK_TAB = 0x09;
constexpr unsigned VK_RETURN = 0x0D;
constexpr unsigned VK_ESCAPE = 0x1B;
constexpr unsigned VK_SPACE = 0x20;
constexpr unsigned VK_PRIOR = 0x21;
constexpr unsigned VK_NEXT = 0x22;
constexpr unsigned VK_END = 0x23;
constexpr unsigned VK_HOME = 0x24;
constexpr unsigned VK_LEFT = 0x25;
constexpr unsigned VK_UP = 0x26;
constexpr unsigned VK_RIGHT = 0x27;
constexpr unsigned VK_DOWN = 0x28;
constexpr unsigned VK_DELETE = 0x2E;
// Marks a typed character whose code is also a navigation key's ('!' to '(' share the codes of
// Page Up to Down), so that an editor started by it types it instead of treating it as a key.
constexpr unsigned GRID_TYPED_CHAR = 0x10000;
}  // namespace grid
