#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <optional>

namespace zevaro::dialogs {

// One food of the food manager's library.
class Food {
 public:
  virtual ~Food() = default;
  virtual QString name() const = 0;
  // The amount of a nutrient by its code (10 energy, 12 water, 13 protein,
  // 14 fat, 15 carbohydrate, 16 fibre, 21 bread units, 110 cholesterol); none
  // when the food does not give it.
  virtual std::optional<double> amount(int code) const = 0;
};

// The food manager's library, as the meal dialog uses it: its catalog opens
// and closes the food databases and finds a food by the parts of a food key;
// its key parser splits dropped texts into fields and keys into parts. The
// food manager is an outside program: the library only declares what the
// dialog calls, and an installation provides an implementation through
// setFoodLibraryFactory.
class FoodLibrary {
 public:
  virtual ~FoodLibrary() = default;

  // Opens the user's and the standard food database (the mode is 0); false
  // when they cannot be opened.
  virtual bool open(const QString& userDatabase, const QString& standardDatabase, int mode) = 0;
  virtual void close() = 0;
  // The food of a key: source and table by number (key parts 0 and 1), then
  // the food's key within the table (key part 4); null when there is none.
  virtual std::unique_ptr<Food> findFood(qint32 source, qint32 table, const QString& foodKey) = 0;

  // Field `number` (counting from 1) of a text split at the separator; empty
  // after the last field.
  virtual QString field(const QString& text, int number, const QString& separator) = 0;
  // The number of parts of a food key (4 for a usable key) and part `number`.
  virtual int partCount(const QString& foodKey) = 0;
  virtual QString part(const QString& foodKey, int number) = 0;
};

using FoodLibraryFactory = std::function<std::unique_ptr<FoodLibrary>()>;

// Installs how the library is made (an empty factory: there is none). The
// library made last is released.
void setFoodLibraryFactory(FoodLibraryFactory factory);

// The process's food library, made on first use and kept; null when there is
// no factory or it made nothing.
FoodLibrary* foodLibrary();

}  // namespace zevaro::dialogs
