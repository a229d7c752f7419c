/*
 * Prints each start-up milestone from the event loop while the benchmark variable is set, and
 * quits once the milestone named by its value is printed.
 */
#include "MedidaArranque.h"

#include <QCoreApplication>
#include <QTimer>

#include <cstdio>

void MarcarHitoArranque(const char *hito)
{
    static const QByteArray fin = qgetenv("VELMORAN_MEDIR_ARRANQUE");
    if (fin.isEmpty())
        return;
    const QByteArray nombre(hito);
    QTimer::singleShot(0, qApp, [nombre] {
        std::printf("%s\n", nombre.constData());
        std::fflush(stdout);
        if (nombre == fin)
            QCoreApplication::exit(0); // leaves every running loop, the modal panel's too
    });
}
