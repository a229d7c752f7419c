#pragma once
// The twenty pages of the editor in their fixed order. Three pages never show their tab but
// keep their index, because rules test the index of the active page.
#include <QString>

#include <array>

struct DefinicionPagina {
    int indice; // position in the page control
    const char *hoja; // tab sheet name ("TabSheet1")
    const char *pestana; // tab caption
    int imagen; // picture number (PNGS/<kind>/<n>.bd); 0 when the page shows none
    bool oculta; // tab never shown
};

inline constexpr int kNumeroPaginas = 20;

inline constexpr std::array<DefinicionPagina, kNumeroPaginas> kPaginas{{
    {0, "TabSheet1", "Pág 1", 1, false},      {1, "TabSheet2", "Pág. 2", 2, false},
    {2, "TabSheet3", "Pág. 3", 0, true},      {3, "TabSheet4", "Pág. 3", 4, false},
    {4, "TabSheet5", "Pág. 4", 5, false},     {5, "TabSheet6", "Pág. 5", 6, false},
    {6, "TabSheet7", "Pág. 6", 7, false},     {7, "TabSheet17", "Pág. 7", 18, false},
    {8, "TabSheet8", "Pág. 8", 8, false},     {9, "TabSheet9", "Pág. 9", 9, false},
    {10, "TabSheet10", "Pág. 10", 10, false}, {11, "TabSheet11", "Pág. 11", 11, false},
    {12, "TabSheet12", "Pág. 12", 12, false}, {13, "TabSheet18", "Pág 13", 19, false},
    {14, "TabSheet13", "Pág. 12", 0, true},   {15, "TabSheet14", "Pág. 14", 14, false},
    {16, "TabSheet15", "Pág 15", 15, false},  {17, "TabSheet16", "Pág. 16-17", 16, false},
    {18, "TabSheet21", "Pág. 21", 0, true},   {19, "TabSheet22", "Pág. 18", 22, false},
}};

// The picture numbers in the order they are loaded.
inline constexpr std::array<int, 17> kOrdenImagenes{1, 2, 4, 5, 6, 7, 18, 8, 9, 10, 11, 12, 19, 14, 15, 16, 22};

// The page that shows picture n, or -1.
inline int PaginaDeImagen(int imagen)
{
    for (const DefinicionPagina &p : kPaginas)
        if (p.imagen == imagen && imagen != 0)
            return p.indice;
    return -1;
}

// The inset picture inside the contribution-accounts panel of page 4.
inline constexpr const char *kImagenInserto = "5_1";
inline constexpr const char *kPanelInserto = "Pccotizacion";

// Size of the page pictures in pixels.
inline constexpr int kAnchoPagina = 802;
inline constexpr int kAltoPagina = 1134;
inline constexpr int kAnchoApaisada = 1580;
inline constexpr int kAltoApaisada = 802;
inline constexpr int kAnchoInserto = 592;
inline constexpr int kAltoInserto = 141;

// "O" folder PNGS/Obras, any other kind PNGS/Servicios.
inline QString CarpetaImagenes(const QString &tipo)
{
    return tipo == QLatin1String("O") ? QStringLiteral("PNGS/Obras/") : QStringLiteral("PNGS/Servicios/");
}
