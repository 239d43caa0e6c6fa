#pragma once

#include <QString>
#include <QStringList>

namespace kv {

class Database;

// The two printers the program drives without a Windows driver, each with its layout table in
// "TERMICA.MDB": TERMICA1 for the TSC printer, TERMICA2 for the Datamax printer.
enum class TabelaTermica { TSC, Datamax };
// The layout in use, or its factory-default twin (TERMICA1_PADRAO, TERMICA2_PADRAO).
enum class CopiaTermica { EmUso, Padrao };

// Fields 1 to 18 of a layout are texts; field 0 (the port) and field 19 (orientacao) numbers.
inline constexpr int kCamposTextoTermica = 18;
// The Datamax prints the second description line 200 units below the first (layout field 10).
inline constexpr int kLinhaMinimaDescricaoDatamax = 200;

// The first row of a layout table, by field position.
struct LayoutTermica {
    int porta = 0;      // field 0: position in the port list
    QStringList campos; // fields 1 to 18 (index 0 = field 1); empty texts for empty fields
    int orientacao = 0; // field 19: 1 = printed turned 180 degrees

    // Field n (1 to 18); empty beyond the stored ones.
    QString campo(int n) const { return campos.value(n - 1); }
    bool operator==(const LayoutTermica&) const = default;
};

QString tabelaTermica(TabelaTermica tabela, CopiaTermica copia);
// The columns of a layout table, field 0 to field 19 in that order.
QStringList colunasTermica(TabelaTermica tabela);
// The names the set-up window shows, one grid row each: field 1 to field 19 ("orientacao").
QStringList nomesCamposTermica(TabelaTermica tabela);
// The set-up window's port list; a layout's field 0 is a position in it.
QStringList portasTermica(TabelaTermica tabela);

// The layout a new layout database starts with, in use and as the default: a 95 x 30 mm label.
LayoutTermica layoutDeFabrica(TabelaTermica tabela);

// The first row of the table; every field empty (port 0, orientacao 0) when it has none.
// Throws DbError.
LayoutTermica lerLayout(Database& db, TabelaTermica tabela,
                        CopiaTermica copia = CopiaTermica::EmUso);
inline LayoutTermica lerPadrao(Database& db, TabelaTermica tabela) {
    return lerLayout(db, tabela, CopiaTermica::Padrao);
}
// Rewrites the table's first row, or adds it when the table is empty, in one transaction. The
// window writes only the layout in use; the schema writes the factory rows. Throws DbError.
void gravarLayout(Database& db, TabelaTermica tabela, const LayoutTermica& layout,
                  CopiaTermica copia = CopiaTermica::EmUso);
// The window's save of the layout in use: as gravarLayout, only while the table still holds
// `lido`, the layout the window read, compared in the save's transaction; only the fields that
// differ from `lido` are written. False, having written nothing, when another machine saved
// another layout since. Throws DbError.
bool regravarLayout(Database& db, TabelaTermica tabela, const LayoutTermica& lido,
                    const LayoutTermica& layout);

// Whether a Datamax layout's first description line (field 10) is a whole number of at least
// kLinhaMinimaDescricaoDatamax, so that the second line lands on the label.
bool descricaoDatamaxValida(const LayoutTermica& layout);

// The fields the printers read as numbers (positions, sizes), as the operator typed them: each
// is read with the typed-number reader and kept with a point ("1,5" becomes "1.5", which the
// label routines read as 1.5). A Datamax position must fit the record's three digits, and its
// font and multipliers be one letter or digit each. The message of the first field that does not
// read (an empty number reads as 0) or does not fit, naming it; empty when every one is right.
// With `lido`, a field equal to it is not the operator's typing: it is kept as stored, unchecked.
QString conferirNumerosLayout(TabelaTermica tabela, LayoutTermica& layout,
                              const LayoutTermica* lido = nullptr);

} // namespace kv
