#pragma once
// A process-wide fault seam for the atomic writes of ArchivoAtomico, so that tests reproduce a full
// disk or a refused write without special mounts or permissions (which root ignores).
#include <QtGlobal>

#include <optional>

// While in force, every atomic write stops after `bytes` bytes of the file's content have
// reached its temporary, failing with `numeroError` as a failing device would. A write of
// `bytes` bytes or fewer succeeds.
struct FalloEscritura {
    qint64 bytes = 0;
    int numeroError = 0;
};

// The failure in force, if any. Cheap when none (one atomic load). Raises nothing.
std::optional<FalloEscritura> FalloEscrituraActivo();

// Puts a failure in force for its lifetime; the destructor restores the one in force before
// (none, or an outer guard's). Guards nest in strict order. Raises nothing.
class FalloEscrituraTemporal {
public:
    FalloEscrituraTemporal(qint64 bytes, int numeroError);
    ~FalloEscrituraTemporal();
    FalloEscrituraTemporal(const FalloEscrituraTemporal &) = delete;
    FalloEscrituraTemporal &operator=(const FalloEscrituraTemporal &) = delete;

private:
    std::optional<FalloEscritura> m_anterior;
};
