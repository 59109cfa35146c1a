// Paths that name no regular file (a named pipe no one writes, a device that
// reads without end, a folder): every reader of the platform layer refuses
// them at once, and no save puts a file in their place.
#include "platform/files/regular_file.h"

#include <gtest/gtest.h>

#include <QImage>
#include <functional>

#include "fixtures/special_files.h"
#include "platform/automation/file_property_bag.h"
#include "platform/canvas/canvas.h"
#include "platform/ini/profile_file.h"
#include "platform/jet/db_engine.h"
#include "platform/printer/page_document.h"
#include "platform/registry/registry_store.h"

using namespace zevaro;
using zevaro::testing::SpecialFiles;

namespace {

struct Use {
  const char* what;
  std::function<bool(const QString&)> succeeds;
};

TEST(NotARegularFile, EveryReaderAndSaveRefusesIt) {
  const SpecialFiles special;
  const Use uses[] = {
      {"the file helper", [](const QString& path) { return files::readRegularFile(path).has_value(); }},
      {"a picture", [](const QString& path) { return !files::readPictureFile(path).isNull(); }},
      {"an ini read",
       [](const QString& path) { return ini::readProfileString("A", "x", "none", path) != "none"; }},
      {"an ini write",
       [](const QString& path) { return ini::writeProfileString("A", QString("x"), QString("1"), path); }},
      {"an ini removal",
       [](const QString& path) {
         return ini::writeProfileString("A", std::nullopt, std::nullopt, path) &&
                !ini::profileSections(path).isEmpty();
       }},
      {"a document load", [](const QString& path) { return printer::PageDocument().load(path); }},
      {"a document save",
       [](const QString& path) {
         printer::PageDocument document;
         document.pages.append(printer::Page{});
         return document.save(path);
       }},
      {"a property bag load", [](const QString& path) { return automation::FilePropertyBag(path).load(); }},
      {"a property bag save", [](const QString& path) { return automation::FilePropertyBag(path).save(); }},
      {"a picture save", [](const QString& path) { return canvas::Canvas(8, 8).SavePicture(path); }},
      {"a database open",
       [](const QString& path) {
         return jet::DBEngine::create("DAO.DBEngine.36")
                    ->OpenDatabase(path, false, true, "MS Access;pwd=x") != nullptr;
       }},
  };
  for (const QString& path : special.paths()) {
    for (const Use& use : uses) {
      EXPECT_FALSE(use.succeeds(path)) << use.what << " " << path.toStdString();
      EXPECT_TRUE(special.unchanged()) << use.what << " " << path.toStdString();
    }
    QString error;
    EXPECT_FALSE(files::readRegularFile(path, &error));
    EXPECT_EQ(error, files::notARegularFile(path));
    EXPECT_FALSE(files::mayReplaceFile(path, &error));
  }
  // A regular file, also through a link, and a file not there yet may be saved.
  const QString plain = special.folder() + "/plain.ini";
  EXPECT_TRUE(files::mayReplaceFile(plain));
  ASSERT_TRUE(ini::writeProfileString("A", QString("x"), QString("1"), plain));
  ASSERT_TRUE(QFile::link(plain, special.folder() + "/link.ini"));
  EXPECT_TRUE(ini::writeProfileString("A", QString("x"), QString("2"), special.folder() + "/link.ini"));
  EXPECT_EQ(ini::readProfileString("A", "x", "", plain), "2");
  EXPECT_EQ(files::readRegularFile(plain).value_or(QByteArray()), "[A]\r\nx=2\r\n");
}

// A hive file that is a named pipe reads as an empty hive and is neither put
// aside nor replaced by a write.
TEST(NotARegularFile, HiveThatIsAPipeIsNotReplaced) {
  const SpecialFiles special;
  const QByteArray previous = qgetenv("ZEVARO4_REGISTRY_DIR");
  qputenv("ZEVARO4_REGISTRY_DIR", special.folder().toUtf8());
  const QString hive = registry::RegistryStore::hiveFile(registry::HKEY_CURRENT_USER);
  ASSERT_EQ(::mkfifo(QFile::encodeName(hive).constData(), 0600), 0);
  EXPECT_FALSE(registry::RegistryStore::keyExists(registry::HKEY_CURRENT_USER, "SOFTWARE\\A"));
  EXPECT_EQ(registry::RegistryStore::createKey(registry::HKEY_CURRENT_USER, "SOFTWARE\\A"),
            registry::RegistryStore::CreateResult::Failed);
  EXPECT_EQ(SpecialFiles::typeOf(hive), S_IFIFO);
  EXPECT_EQ(QDir(special.folder()).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot).size(),
            special.paths().size() + 1);
  qputenv("ZEVARO4_REGISTRY_DIR", previous);
}

}  // namespace
