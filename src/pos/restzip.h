#pragma once

#include "pos/arquivo_movimento.h"

#include <QDateTime>
#include <QWidget>
#include <functional>

class QComboBox;
class QFileSystemModel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTreeView;

namespace kv {

class App;
class Paths;

// A database of the store that a restore would replace: its path, its last change (its
// write-ahead log counted) and the time its copy carries in the archive.
struct SubstituicaoMovimento {
    QString caminho;
    QDateTime atual;
    QDateTime copia;
};

// What the restore may hold: the sales logs the month's archiving packs, "dados/MMYY.MDB"
// and the yearly summary "dados/YYYYS.MDB" (any letter case), nothing else. The older archiver
// kept the data folder's whole path ("TORVALE/DADOS/0324.MDB"): a log below other folders is
// one too, as long as no folder climbs ("..") or names a drive.
bool entradaDoMovimento(const QString& nome);

// Unpacks the sales logs of the archive `arquivo` into item 46's (`pastaDados`) "dados"
// folder. The archive is opened once and refused whole, before anything is written, when an
// entry is anything but a sales log, appears twice or passes the limits of entries, bytes or
// compression; each log is then unpacked beside its place under a temporary name and opened as
// a database, and only when all are sound is each put in place by a rename. Every database
// that exists is replaced only when `substituir` says so.
ResultadoRestauracao
restaurarZipMovimento(const Paths& paths, const QString& pastaDados, const QString& arquivo,
                      const std::function<bool(const SubstituicaoMovimento&)>& substituir);

// "Restaurando o arquivo compactado (zip)": a zip archive of the month's sales data, chosen in
// a folder tree of this machine's disk and removable media, unpacked back into the data
// folder. Closing it shows the stock window again.
class restzip : public QWidget {
    Q_OBJECT
public:
    explicit restzip(App& app, QWidget* parent = nullptr);

    QComboBox* Drive1;     // the roots: drive C: and the removable media found
    QTreeView* Dir1;       // folders of the chosen root
    QListWidget* File1;    // "*.ZIP" files of the chosen folder
    QLineEdit* Text2;      // full path of the chosen archive
    QPushButton* Command3; // "&Descompactar"
    QPushButton* Command1; // "&Sair"

    // The folder shown in File1, as a click in Dir1 chooses it.
    void escolherPasta(const QString& pasta);
    QString pastaEscolhida() const { return pasta_; }
    void descompactar();

protected:
    void closeEvent(QCloseEvent* evento) override;

private:
    void escolherRaiz(int indice);

    App& app_;
    QFileSystemModel* pastas_;
    QString pasta_;
};

} // namespace kv
