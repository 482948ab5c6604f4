#pragma once

#include <QString>

#include <stdexcept>

namespace tamevo {

// A failure that ends the current command. Its text is shown to the user as it stands:
// either the system's own message (a rule the user broke) or the text of the database
// or the platform (a disk or engine failure).
class Error : public std::runtime_error {
public:
    explicit Error(const QString& text) : std::runtime_error(text.toStdString()), text_(text) {}
    const QString& text() const { return text_; }

private:
    QString text_;
};

// A rule the user broke (for example a movement with both sides filled). The data stays as
// it was; the message is the system's own text.
class ValidationError : public Error {
public:
    using Error::Error;
};

// The connection to the server is gone: a statement found it closed, or it could not be made
// again. The text is plain Turkish, never the engine's, and says what became of the command.
class ConnectionLost : public Error {
public:
    using Error::Error;
};

// The connection was lost while a commit was on its way, so its answer never came: the write
// may be stored or not. The writer asks the server again (WriteOutcome, Dataset) before the
// user is told either; only when the server cannot be asked yet does this reach the user.
class CommitAnswerLost : public ConnectionLost {
public:
    using ConnectionLost::ConnectionLost;
};

inline const QString kServerConnectionLost = QStringLiteral(
    "Sunucuyla bağlantı kesildi; son işlem kaydedilmedi.\n"
    "Sunucuya yeniden ulaşıldığında kaldığınız yerden devam edebilirsiniz.");
inline const QString kServerConnectionLostAtCommit = QStringLiteral(
    "Sunucuyla bağlantı, işlem kaydedilirken kesildi ve sunucuya şimdi sorulamıyor; işlemin "
    "kaydedilip kaydedilmediği henüz bilinmiyor.\nSunucuya yeniden ulaşıldığında program bunu "
    "sunucuya sorup bildirecek. İşlemi yinelerseniz program önce sunucuya sorar; işlem iki "
    "kez yapılmaz.");
// A write that is stored, after which the connection was lost before its figures were read.
inline const QString kStoredButNotShown = QStringLiteral(
    "İşlem sunucuya kaydedildi; ardından sunucuyla bağlantı kesildiği için rakamlar "
    "yenilenemedi.\nSunucuya yeniden ulaşıldığında rakamlar kendiliğinden yenilenir.");
inline const QString kServerUnreachable = QStringLiteral(
    "Sunucuya ulaşılamıyor; işlem yapılmadı.\n"
    "Sunucu yeniden açıldığında işlemi tekrarlayınız.");

}  // namespace tamevo
