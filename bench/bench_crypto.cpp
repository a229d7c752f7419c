// Throughput of the stored-file variant of TCrypto on 8 MiB, compared with what the openssl
// command measures for AES-256-CBC on 8192-byte buffers on the same machine.
#include "common/TCrypto.h"

#include <QCoreApplication>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <optional>
#include <string>

namespace {

// 8 << 20 = 8,388,608 bytes.
constexpr qsizetype kTamano = qsizetype(8) << 20;

QByteArray DatosDePrueba()
{
    QByteArray datos(kTamano, Qt::Uninitialized);
    QRandomGenerator generador(20190210);
    // A fixed seed gives the same data on every run. kTamano divides by 4, so size / 4 words of 32
    // bits fill the whole buffer.
    generador.fillRange(reinterpret_cast<quint32 *>(datos.data()), datos.size() / 4);
    return datos;
}

void BM_Cifrar(benchmark::State &state)
{
    // The plain data is made before the loop, so only Cifrar is timed.
    const QByteArray plano = DatosDePrueba();
    TCrypto crypto;
    for (auto _ : state) {
        QByteArray bd = crypto.Cifrar(plano);
        benchmark::DoNotOptimize(bd.data());
    }
    // Setting the bytes processed makes the library report the bytes_per_second counter that
    // Recolector reads.
    state.SetBytesProcessed(state.iterations() * kTamano);
}
BENCHMARK(BM_Cifrar)->Unit(benchmark::kMillisecond);

void BM_Descifrar(benchmark::State &state)
{
    TCrypto crypto;
    // The ciphertext is made once, outside timing, and decrypted again on each iteration.
    const QByteArray bd = crypto.Cifrar(DatosDePrueba());
    for (auto _ : state) {
        QByteArray plano = crypto.Descifrar(bd);
        benchmark::DoNotOptimize(plano.data());
    }
    state.SetBytesProcessed(state.iterations() * kTamano);
}
BENCHMARK(BM_Descifrar)->Unit(benchmark::kMillisecond);

// Keeps the console output and remembers each benchmark's bytes per second.
class Recolector : public benchmark::ConsoleReporter {
public:
    // Keyed by benchmark name; a later run with the same name overwrites the earlier value.
    std::map<std::string, double> bytesPorSegundo;
    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &run : runs) {
            const auto it = run.counters.find("bytes_per_second");
            // Only iteration runs are kept, so aggregate rows such as the mean over repetitions
            // are not stored.
            if (it != run.counters.end() && run.run_type == Run::RT_Iteration)
                bytesPorSegundo[run.benchmark_name()] = it->second.value;
        }
        // Passes the runs on, so the usual console table is still printed.
        ConsoleReporter::ReportRuns(runs);
    }
};

// Bytes per second that "openssl speed" measures, from its machine-readable "+F:" line.
std::optional<double> VelocidadOpenssl(bool descifrar)
{
    // With no openssl on the PATH, Comparar prints "no disponible" instead of a ratio.
    const QString openssl = QStandardPaths::findExecutable(QStringLiteral("openssl"));
    if (openssl.isEmpty())
        return std::nullopt;
    QStringList argumentos{QStringLiteral("speed"), QStringLiteral("-mr")};
    if (descifrar)
        argumentos << QStringLiteral("-decrypt");
    // -mr asks for the machine-readable output parsed below; each test runs for one second on
    // buffers of 8192 bytes.
    argumentos << QStringLiteral("-evp") << QStringLiteral("aes-256-cbc") << QStringLiteral("-bytes")
               << QStringLiteral("8192") << QStringLiteral("-seconds") << QStringLiteral("1");
    QProcess proceso;
    proceso.start(openssl, argumentos);
    // A timeout after 60 s or a non-zero exit code gives no value.
    if (!proceso.waitForFinished(60000) || proceso.exitCode() != 0)
        return std::nullopt;
    const QList<QByteArray> lineas = proceso.readAllStandardOutput().split('\n');
    for (const QByteArray &linea : lineas) {
        if (!linea.startsWith("+F:"))
            continue;
        bool bien = false;
        // The value is the text after the last ':' of a "+F:" line. The first line that parses as
        // a positive number is the one returned.
        const double valor = linea.split(':').last().trimmed().toDouble(&bien);
        if (bien && valor > 0)
            return valor;
    }
    return std::nullopt;
}

void Comparar(const char *nombre, const Recolector &recolector, bool descifrar)
{
    const auto it = recolector.bytesPorSegundo.find(nombre);
    // A benchmark left out by a filter has no entry, and nothing is printed for it.
    if (it == recolector.bytesPorSegundo.end())
        return;
    const std::optional<double> openssl = VelocidadOpenssl(descifrar);
    const double nuestro = it->second / 1e6;
    if (!openssl) {
        std::printf("%-14s nuestro %8.1f MB/s; openssl speed no disponible\n", nombre, nuestro);
        return;
    }
    // Speeds are in MB of 10^6 bytes. The ratio is ours divided by openssl's, so a value above 1
    // means TCrypto was faster.
    std::printf("%-14s nuestro %8.1f MB/s, openssl speed %8.1f MB/s, razón %.2f\n", nombre, nuestro, *openssl / 1e6,
                it->second / *openssl);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication aplicacion(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Unknown arguments end the program with code 1 before anything runs.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    Recolector recolector;
    benchmark::RunSpecifiedBenchmarks(&recolector);
    benchmark::Shutdown();
    // The comparisons run after all benchmarks, and each one starts its own openssl measurement.
    Comparar("BM_Cifrar", recolector, false);
    Comparar("BM_Descifrar", recolector, true);
    return 0;
}
