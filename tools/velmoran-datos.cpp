#include <QDir>
#include <cstdio>
// Placeholder until the data tool lands: creates the output folder only.
int main(int argc, char **argv)
{
    if (argc == 4 && QByteArray(argv[1]) == "construir")
        return QDir().mkpath(QString::fromLocal8Bit(argv[3])) ? 0 : 1;
    std::fprintf(stderr, "uso: velmoran-datos construir <datos> <salida>\n");
    return 2;
}
