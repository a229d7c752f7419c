/*
 * Holds one process-wide injected write failure. A mutex guards the value, and an atomic flag lets
 * readers skip the lock when none is set.
 */
#include "FalloEscritura.h"

#include <atomic>
#include <mutex>

namespace {

std::atomic<bool> g_activo{false};
std::mutex g_mutex;
std::optional<FalloEscritura> g_fallo; // guarded by g_mutex

void Establecer(const std::optional<FalloEscritura> &fallo)
{
    const std::lock_guard<std::mutex> cerrojo(g_mutex);
    g_fallo = fallo;
    // The flag is stored under the lock after the value. A reader that sees it set then finds the
    // value once it takes the lock.
    g_activo.store(fallo.has_value(), std::memory_order_release);
}

} // namespace

std::optional<FalloEscritura> FalloEscrituraActivo()
{
    if (!g_activo.load(std::memory_order_acquire))
        return std::nullopt;
    const std::lock_guard<std::mutex> cerrojo(g_mutex);
    return g_fallo;
}

FalloEscrituraTemporal::FalloEscrituraTemporal(qint64 bytes, int numeroError) : m_anterior(FalloEscrituraActivo())
{
    Establecer(FalloEscritura{bytes, numeroError});
}

FalloEscrituraTemporal::~FalloEscrituraTemporal() { Establecer(m_anterior); }
