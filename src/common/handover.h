#pragma once

#include <QString>
#include <optional>

namespace kv {

class App;

// A window that a record window returns to: its "&Reconstruir Listagem" rebuilds the listing.
class RetornoListagem {
public:
    virtual ~RetornoListagem() = default;
    virtual void reconstruirListagem() = 0;
};

// What a listing sets before it shows the product record, and resets once the record closed.
struct RegraAbertura {
    bool retornar_apos_gravar = false; // set to 1 before
    bool retorno_cadastro = false;     // set to 1 before
    bool zerar_retornar = false;       // `retornar_apos_gravar` back to 0 after
    bool zerar_modo_abertura = false;  // `modo_abertura` back to 0 after
};

// The rule of each listing that opens the product record; none for any other window.
std::optional<RegraAbertura> regraAbertura(const QString& listagem);

// Opens the product record "pproduto" modally on the product of a listing's code cell
// (`COD_PRODUTO` + "-" + `DIGITO`): hands the code over in `codigo_grade_fixo`,
// `codigo_produto_atual`, `codigo_para_ficha` and the record's field Text1(0), the listing's
// name in `form_chamador`, `modo_abertura` = 1 and the listing's return flags; returns when the
// record has closed, with the flags reset as the listing's rule says.
void abrir_ficha_produto(App& app, const QString& listagem, const QString& celulaCodigo);

// A supplier record window that a listing opens on the supplier of a row.
class FichaFornecedor {
public:
    virtual ~FichaFornecedor() = default;
    // Loads the supplier with this code, as a search that found it would.
    virtual void abrirFornecedor(qint64 codigo) = 0;
};

// Opens the supplier record "PFORNEC" (modeless) on the supplier of a listing's row: the
// listing's name in `form_chamador`, the legal name in `codigo_produto_atual`,
// `retorno_cadastro` = 1, and the supplier loaded by its code, so that a name contained in
// another never opens the other.
void abrir_ficha_fornecedor(App& app, const QString& listagem, qint64 codigo,
                            const QString& razaoSocial);

// The return of a record window ("pproduto", "PFORNEC", "PGRUPOS") to the listing named in
// `form_chamador`, whatever its letter case: the record is hidden and unloaded, the stock window
// shown, and the listing, when it is loaded, shown in front and rebuilt once.
void retorno(App& app, const QString& janelaRegistro);

} // namespace kv
