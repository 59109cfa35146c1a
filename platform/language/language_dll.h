#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>

namespace zevaro::language {

// The language component: numbered texts of one language pack.
//
// A pack is a UTF-8 text file <name>.lng with one text a line, "number=text".
// Lines that are empty or start with "#" or ";" are comments. In a text, "%1",
// "%2" and "%3" mark the places of the insertions, "\n" a line break, "\t" a
// tab and "\\" a backslash; any other backslash stands for itself. When a
// number appears twice, the first line counts.
//
// Packs are found by name (without regard to case) in the folders of the
// environment variable ZEVARO4_LANG_PATH (separated by ":"), then in the
// program's folder and its lang/ subfolder, then in the installed share folder.
class LanguageDLL : public QObject {
  Q_OBJECT

 public:
  // The automation error of a component that cannot be created.
  static constexpr long kNotRegistered = 429;

  // Creates the component named by a LanguageDLL value. Fails (returns null and
  // sets the error state to "not registered") for an empty name, a name that is
  // not a plain pack name, or when no pack of that name is found or readable.
  static std::shared_ptr<LanguageDLL> create(const QString& name);

  // A component over a table of texts held in memory.
  explicit LanguageDLL(QHash<int, QString> texts, QObject* parent = nullptr);

  // The text of the number with up to three insertions filled in; a number the
  // pack lacks gives the empty text. Reached by name as the component's one
  // operation; missing insertions are invalid variants.
  Q_INVOKABLE QString loadres(int number, const QVariant& insert1 = {}, const QVariant& insert2 = {},
                              const QVariant& insert3 = {}) const;

  // The same with the insertions as a list (at most three are used).
  QString text(int number, const QStringList& inserts = {}) const;

  // The file the texts were read from, empty for an in-memory component.
  const QString& file() const { return file_; }

  // The folders searched for packs, in order.
  static QStringList searchPath();
  // The pack file of a name, or the empty text.
  static QString findPack(const QString& name);
  // Parses the content of a pack.
  static QHash<int, QString> parsePack(const QByteArray& content);

  // Called with every number any component is asked for (null: none). Lets a
  // test run check that each text the code shows is in the shipped pack.
  using TextRequestObserver = std::function<void(int number)>;
  static void setTextRequestObserver(TextRequestObserver observer);

  // Held while the code asks for texts only to learn which ones the pack has
  // (such as the optional pump event names): those asks are not observed.
  class Probe {
   public:
    Probe();
    ~Probe();
    Probe(const Probe&) = delete;
    Probe& operator=(const Probe&) = delete;
  };

 private:
  QHash<int, QString> texts_;
  QString file_;
};

}  // namespace zevaro::language
