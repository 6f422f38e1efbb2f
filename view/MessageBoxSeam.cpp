/*
 * Shows the view's messages through the current MessageBoxSeam: an installed one, or a built-in
 * QMessageBox kept for the life of the program. ShowMessage picks the text by g_bChineseUi and
 * hands it on. The box's caption, buttons and auto-close come from nType and nMs.
 */
#include "view/MessageBoxSeam.h"

#include <QMessageBox>
#include <QTimer>

#include "model/Globals.h"

namespace lumora::view {
namespace {

// The codes 2000 and 2001 follow the interface language, the negative codes keep one language, and
// any other value, 0 included, leaves the title empty.
QString Caption(int nMs) {
  switch (nMs) {
    case kMsPrompt:
      return QString::fromUtf8(g_bChineseUi ? "提示" : "Prompting");
    case kMsWarning:
      return QString::fromUtf8(g_bChineseUi ? "警告" : "Warning");
    case -2:
      return QString::fromUtf8("提示");
    case -3:
      return QStringLiteral("Prompting");
    case -4:
      return QString::fromUtf8("警告");
    case -5:
      return QStringLiteral("Warning");
    default:
      return QString();
  }
}

class QtMessageBox : public MessageBoxSeam {
 public:
  int Show(const QString& strText, unsigned nType, int nMs, QWidget* pParent) override {
    QMessageBox box(pParent);
    box.setWindowTitle(Caption(nMs));
    box.setText(strText);
    // Only the low four bits choose the buttons: nType 0x24 masks to 4 and gets Yes and No, while
    // anything else gets a single OK.
    if ((nType & 0x0F) == kMbYesNo) {
      box.addButton(QString::fromUtf8(g_bChineseUi ? "是" : "Yes"), QMessageBox::YesRole);
      box.addButton(QString::fromUtf8(g_bChineseUi ? "否" : "No"), QMessageBox::NoRole);
    } else {
      box.addButton(QString::fromUtf8(g_bChineseUi ? "确定" : "OK"), QMessageBox::AcceptRole);
    }
    // Only a positive nMs starts the timer, so 2000 closes the box after 2000 ms; the negative
    // caption codes and 0 wait for a click.
    if (nMs > 0) QTimer::singleShot(nMs, &box, &QMessageBox::accept);
    box.exec();
    if ((nType & 0x0F) != kMbYesNo) return kIdOk;
    // A box closed by the timer, or by anything but the Yes button, answers No.
    return box.buttonRole(box.clickedButton()) == QMessageBox::YesRole ? kIdYes : kIdNo;
  }
};

MessageBoxSeam* g_pSeam = nullptr;

}  // namespace

MessageBoxSeam& CurrentMessageBoxSeam() {
  static QtMessageBox qt;
  // Installing null falls back to the Qt box.
  return g_pSeam ? *g_pSeam : qt;
}

void InstallMessageBoxSeam(MessageBoxSeam* pSeam) { g_pSeam = pSeam; }

int ShowMessage(const char* pszCn, const char* pszEn, unsigned nType, int nMs, QWidget* pParent) {
  return CurrentMessageBoxSeam().Show(QString::fromUtf8(g_bChineseUi ? pszCn : pszEn), nType, nMs,
                                      pParent);
}

}  // namespace lumora::view
