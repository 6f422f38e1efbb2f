#pragma once
// Stand-ins for the output, input and level pages until the real pages land: plain framed
// widgets that record every call the view makes, so tests can check what the view asked.
#include <QString>
#include <QStringList>
#include <QWidget>

#include "panels/PageInterfaces.h"

// A page body with a caption, in the window's colours.
class CStandInPage : public QWidget {
  Q_OBJECT
 public:
  CStandInPage(QWidget* parent, const char* pszEn, const char* pszCn);
  // Every call so far, as "Name" or "Name(args)".
  QStringList m_calls;
  int CountOf(const QString& strName) const;
  void Record(const QString& strCall) { m_calls << strCall; }

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  const char* m_pszEn;
  const char* m_pszCn;
};

class CStandInOutputPage : public CStandInPage, public OutputPage {
  Q_OBJECT
 public:
  explicit CStandInOutputPage(QWidget* parent);
  QWidget* Widget() override { return this; }
  void AttachView(PageHost* pView) override;
  void ShowPanel(int nCmdShow) override;
  void RefreshAll() override { Record("RefreshAll"); }
  void SelectOutputChannel() override { Record("SelectOutputChannel"); }
  void SetPanelLanguage() override;
  void EnsureEditFocus() override { Record("EnsureEditFocus"); }
  void ShowMasterVolume() override { Record("ShowMasterVolume"); }
  void SetEncryptedView(bool bLocked) override;
  void RefreshLinkedOutputs(int nOutput) override;
  void ApplyMapLock() override { Record("ApplyMapLock"); }
  void SetEqMode(bool bTenBands) override;
  void RefreshBands() override { Record("RefreshBands"); }
  void ValidateMapLock() override { Record("ValidateMapLock"); }
  void LoadSpeakerRoles() override { Record("LoadSpeakerRoles"); }
  void SetEqModeButton(bool bToggled) override;
  void SetCurveBarEqMode(bool bToggled) override;
  void SetLinkButton(bool bToggled) override;
  void RedrawGraph(int nBand) override;
  QRect GraphRect() const override { return QRect(20, 40, 700, 260); }

  PageHost* m_pHost = nullptr;
};

class CStandInInputPage : public CStandInPage, public InputPage {
  Q_OBJECT
 public:
  explicit CStandInInputPage(QWidget* parent);
  QWidget* Widget() override { return this; }
  void AttachView(PageHost* pView) override;
  void RefreshFromData() override { Record("RefreshFromData"); }
  void ShowInputTitle() override { Record("ShowInputTitle"); }
  void RefreshInputSelection() override { Record("RefreshInputSelection"); }

  PageHost* m_pHost = nullptr;
};

class CStandInLevelPage : public CStandInPage, public LevelPage {
  Q_OBJECT
 public:
  explicit CStandInLevelPage(QWidget* parent);
  QWidget* Widget() override { return this; }
  void ClearLevelLamps() override { Record("ClearLevelLamps"); }
};
