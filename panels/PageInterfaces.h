#pragma once
// What the main view asks of its pages directly; everything that follows a change of the model
// reaches them as model events instead (model/ModelEvents.h). A page gets its services in its
// constructor (panels/PageServices.h), from the page factory the view is given. A page is a
// widget owned by its Qt parent (the view's tab control); the view borrows it.
#include <QRect>
#include <memory>

#include "panels/PageServices.h"

class QWidget;

// The output page.
class OutputPage {
 public:
  virtual ~OutputPage() = default;
  virtual QWidget* Widget() = 0;
  // 5 shows the page, 0 hides it.
  virtual void ShowPanel(int nCmdShow) = 0;
  virtual void RefreshAll() = 0;
  virtual void SelectOutputChannel() = 0;
  virtual void SetPanelLanguage() = 0;
  virtual void EnsureEditFocus() = 0;
  virtual void ShowMasterVolume() = 0;
  virtual void SetEncryptedView(bool bLocked) = 0;
  virtual void RefreshLinkedOutputs(int nOutput) = 0;
  virtual void ApplyMapLock() = 0;
  virtual void SetEqMode(bool bTenBands) = 0;
  virtual void RefreshBands() = 0;
  virtual void ValidateMapLock() = 0;
  virtual void LoadSpeakerRoles() = 0;
  // The page's EQ-mode button and its curve bar's EQ-mode toggle (toggled = 10-band mode).
  virtual void SetEqModeButton(bool bToggled) = 0;
  virtual void SetCurveBarEqMode(bool bToggled) = 0;
  // Un-toggles (or toggles) the page's left/right link button.
  virtual void SetLinkButton(bool bToggled) = 0;
  // Redraws the response graph (-1: no band selected).
  virtual void RedrawGraph(int nBand) = 0;
};

// The input EQ page.
class InputPage {
 public:
  virtual ~InputPage() = default;
  virtual QWidget* Widget() = 0;
  virtual void RefreshFromData() = 0;
  virtual void ShowInputTitle() = 0;
  virtual void RefreshInputSelection() = 0;
};

// The level and delay page.
class LevelPage {
 public:
  virtual ~LevelPage() = default;
  virtual QWidget* Widget() = 0;
  virtual void ClearLevelLamps() = 0;
};

// Makes the view's pages, each given its services and parented to the page area. The program's
// factory makes the real pages; view tests keep their recording pages.
class PageFactory {
 public:
  virtual ~PageFactory() = default;
  virtual OutputPage* CreateOutputPage(const lumora::PageServices& services, QWidget* pParent) = 0;
  virtual InputPage* CreateInputPage(const lumora::PageServices& services, QWidget* pParent) = 0;
  virtual LevelPage* CreateLevelPage(const lumora::PageServices& services, QWidget* pParent) = 0;
};
