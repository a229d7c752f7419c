#pragma once
// The start-up steps around the main window.
#include <QString>

// Chooses the program's folder (VELMORAN_DIR or the per-user folder), creates and seeds it from
// the installation data, makes it current and the process's working folder. Raises ErrorVelmoran.
void PrepararArranque(const QString &instalacion);

// First start of an installation (the marker primera.bd is in the program's folder): copy the
// system's proxy setting into the configuration, then delete the marker so it never runs again.
// When the marker cannot be deleted, the record kMarcaPrimerArranqueHecho is written beside it
// and later starts do not copy again (they only retry the deletion); when neither can be done the
// message asks the user to delete the marker. Answers the message to show the user (a failure),
// or the empty text.
QString PrimerArranque();

// PrimerArranque, with its message shown as an error.
void AvisarPrimerArranque();

inline constexpr const char *kMarcaPrimerArranqueHecho = "primera.hecha";
