#pragma once
// Test stand-ins for the output, input and level pages: plain framed
// widgets that record every call the view makes and every model event they get, so tests can
// check what the view asked, in which order, and that the send lock was free each time.
#include <QString>
#include <QStringList>
#include <QWidget>

#include "panels/PageInterfaces.h"

// A page body with a caption, in the window's colours.
class CStandInPage : public QWidget, public lumora::ModelEventSink {
  Q_OBJECT
 public:
  CStandInPage(const lumora::PageServices& services, QWidget* parent, const char* pszEn,
               const char* pszCn);
  ~CStandInPage() override;
  // Every call so far, as "Name" or "Name(args)".
  QStringList m_calls;
  // Every model event so far, as "Name(index,value)".
  QStringList m_events;
  // Calls and events that came while the calling thread held the send lock.
  int m_nUnderLock = 0;
  int CountOf(const QString& strName) const;
  void Record(const QString& strCall);
  void OnModelEvent(const lumora::ModelNotice& notice) override;
  // What the page reloads for an event, as the real page's operation of that name.
  virtual void React(const lumora::ModelNotice& notice) { (void)notice; }

  lumora::PageServices m_services;

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  const char* m_pszEn;
  const char* m_pszCn;
};

class CStandInOutputPage : public CStandInPage, public OutputPage {
  Q_OBJECT
 public:
  CStandInOutputPage(const lumora::PageServices& services, QWidget* parent);
  QWidget* Widget() override { return this; }
  void React(const lumora::ModelNotice& notice) override;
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
};

class CStandInInputPage : public CStandInPage, public InputPage {
  Q_OBJECT
 public:
  CStandInInputPage(const lumora::PageServices& services, QWidget* parent);
  QWidget* Widget() override { return this; }
  void React(const lumora::ModelNotice& notice) override;
  void RefreshFromData() override { Record("RefreshFromData"); }
  void ShowInputTitle() override { Record("ShowInputTitle"); }
  void RefreshInputSelection() override { Record("RefreshInputSelection"); }
};

class CStandInLevelPage : public CStandInPage, public LevelPage {
  Q_OBJECT
 public:
  CStandInLevelPage(const lumora::PageServices& services, QWidget* parent);
  QWidget* Widget() override { return this; }
  void React(const lumora::ModelNotice& notice) override;
  void ClearLevelLamps() override { Record("ClearLevelLamps"); }
};

// A page factory of stand-ins, for view tests that look at what the view does around the pages.
class CStandInPageFactory : public PageFactory {
 public:
  OutputPage* CreateOutputPage(const lumora::PageServices& services, QWidget* pParent) override;
  InputPage* CreateInputPage(const lumora::PageServices& services, QWidget* pParent) override;
  LevelPage* CreateLevelPage(const lumora::PageServices& services, QWidget* pParent) override;
};
