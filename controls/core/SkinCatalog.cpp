/*
 * Keeps one mutex-guarded list of skin entries that registrars fill at start-up; Add drops and
 * records ids already held with the same kind, and the lookups read the list afterwards.
 */
#include "controls/core/SkinCatalog.h"

CSkinCatalog& CSkinCatalog::Instance() {
  // Built on first use, so registrars running in other files' static initialisers find it ready.
  static CSkinCatalog catalog;
  return catalog;
}

std::vector<int> CSkinCatalog::Add(std::span<const SkinEntry> entries) {
  std::lock_guard lock(m_mutex);
  std::vector<int> clashes;
  for (const SkinEntry& e : entries) {
    bool present = false;
    // Earlier entries of the same table count too, since kept ones are appended as the loop goes.
    for (const SkinEntry& have : m_entries)
      present = present || (have.nId == e.nId && have.kind == e.kind);
    if (present)
      clashes.push_back(e.nId), m_clashes.push_back(e.nId);
    else
      m_entries.push_back(e);
  }
  return clashes;
}

bool CSkinCatalog::Find(int nId, SkinEntry& out) const {
  std::lock_guard lock(m_mutex);
  for (const SkinEntry& e : m_entries) {
    if (e.nId == nId) {
      out = e;
      return true;
    }
  }
  return false;
}

bool CSkinCatalog::Find(int nId, SkinKind kind, SkinEntry& out) const {
  std::lock_guard lock(m_mutex);
  const SkinEntry* other = nullptr;
  for (const SkinEntry& e : m_entries) {
    if (e.nId != nId) continue;
    if (e.kind == kind) {
      out = e;
      return true;
    }
    // The first entry of the other kind is the fallback; out stays untouched when no entry has the
    // id.
    if (!other) other = &e;
  }
  if (other) out = *other;
  return other != nullptr;
}

std::vector<SkinEntry> CSkinCatalog::All() const {
  std::lock_guard lock(m_mutex);
  return m_entries;
}

CSkinTableRegistrar::CSkinTableRegistrar(std::span<const SkinEntry> entries) {
  // The returned clashes are dropped here; Clashes() still lists them.
  CSkinCatalog::Instance().Add(entries);
}

std::vector<int> CSkinCatalog::Clashes() const {
  std::lock_guard lock(m_mutex);
  return m_clashes;
}
