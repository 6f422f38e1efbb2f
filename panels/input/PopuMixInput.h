#pragma once
// The output mixer: eight strips side by side, strip i for output i+1, one row per channel of
// the active input source (six for high level and AUX, two for Bluetooth and AUX3, two unnamed
// and disabled rows for the sources that keep no mix). Every level goes into the output's mix
// values, which the worker sends; the mixer queues nothing itself. Enter and Escape do not close
// it; a parameter set read or loaded while it is open is shown at once.
#include <QDialog>
#include <array>

#include "panels/PageServices.h"

class CRouteMixCom;

class CPopuMixInput : public QDialog, public lumora::ModelEventSink {
  Q_OBJECT
 public:
  static constexpr int kWidth = 1216, kTallHeight = 580, kShortHeight = 237;

  explicit CPopuMixInput(const lumora::PageServices& services, QWidget* parent = nullptr);
  ~CPopuMixInput() override;

  void OnModelEvent(const lumora::ModelNotice& notice) override;
  void OnModelEventsDone() override;
  // Every strip takes its output object anew and shows its values.
  void BindOutputs();
  // Every strip shows its output's values for the source that plays now.
  void RefreshStrips();
  // How often the strips were reloaded, bound anew or not.
  int RefreshCount() const { return m_nRefreshes; }

  int SourceType() const { return m_nSourceType; }
  CRouteMixCom& Strip(int i) const { return *m_strips[static_cast<std::size_t>(i)]; }
  // The strips' x by output: 134 i plus a small step that grows with i.
  static int StripX(int i);

 protected:
  void paintEvent(QPaintEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;

 private:
  lumora::PageServices m_services;
  // Read when the mixer opens; the layout keeps it.
  int m_nSourceType;
  std::array<CRouteMixCom*, 8> m_strips{};
  // What the change under way reloads: the strips' values, or their outputs bound anew.
  enum class Reload { kNone, kStrips, kBind };
  lumora::DeferredReload<Reload> m_reload;
  int m_nRefreshes = 0;
};
