// The pictures the designer draws for a disc, kept in step with the document: every item whose
// section holds a recipe (a text button, a drawn exit button, a drawn background) names the
// pictures its recipe, its place and the background under it give. A picture's file name is made
// from its own bytes ("Pic\words-3f2a9c01d4e5-1.bmp"), so a drawn file never changes once
// written: every version of the document, undone, redone or restored from the journal, names
// files that are still as it drew them, and a file of the author's is never written over. A file
// is written only when it is missing. Imported pictures with soft edges are kept as they came
// and composed here too, over the background under their place.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "config_document.h"
#include "design_change.h"
#include "drawing/font_library.h"
#include "drawing/raster.h"
#include "finding.h"
#include "disc_paths.h"
#include "picture_import.h"

namespace tallix::designer {

class DrawnPictures {
 public:
  // `disc` outlives this; `fontFolders`: where the fonts are looked for, in order.
  DrawnPictures(const DiscPaths& disc, std::vector<std::string> fontFolders);
  ~DrawnPictures();

  // Draws what the document's recipes ask for, writes the files that are missing and names them
  // in `document`'s keys; true when a key changed. `buttonCount`: ButtonNum as the launcher
  // reads it. What went wrong (no fonts, a recipe not understood, a file not written) is kept
  // for notes().
  bool Update(ConfigDocument& document, int buttonCount);
  // While set, the item's drawn files changed outside the designer are drawn over instead of
  // kept: the author asked for it to be drawn again.
  void SetDrawAgain(std::optional<ItemRef> item) { drawAgain_ = item; }

  // What the author should know of the last Update: each with its item.
  struct Note {
    ItemRef item;
    check::Finding finding;
  };
  const std::vector<Note>& notes() const { return notes_; }

  // Whether the item's section holds a recipe the designer draws from.
  static bool HasRecipe(const ConfigDocument& document, const ItemRef& item);
  // Empties the item's recipe, so that its pictures are the author's from now on (a picture
  // chosen for a text button makes it a picture button).
  static void Forget(ConfigDocument& document, const ItemRef& item);
  // Empties the original a picture field is composed from ("normal" or "hover").
  static void ForgetOriginal(ConfigDocument& document, const ItemRef& item, const std::string& field);
  // The key naming the original a picture field of the item is composed from: an imported
  // picture with soft edges, kept as it came; null for the background.
  static const char* OriginalKey(const ItemRef& item, const std::string& field);

  // Removes the drawn and composed files of the picture folder that none of `versions` (the
  // texts of Config.ini the history holds) names: the places a drag passed through, the words
  // typed over. Never an original, nor a file whose name is not one the designer makes; a file
  // removed too many is drawn again when a version names it. How many went.
  int RemoveUnnamed(const std::vector<const std::string*>& versions);

 private:
  struct Drawn {
    std::string normalName, hoverName;  // file names in the picture folder
    std::string normal, hover;          // their bytes
  };
  const drawing::FontLibrary* Fonts(const ItemRef& item);
  // The background under the buttons: drawn, or read from the disc's file (kept while the file
  // stays as it was).
  const drawing::Raster* Background(const ConfigDocument& document);
  // `backgroundKey`: the background's pixels as a key, worked out once for all the items.
  std::optional<Drawn> DrawItem(const ConfigDocument& document, const ItemRef& item, const drawing::Raster* background,
                                const std::string& backgroundKey);
  // The original composed over the background under the item's place: its name and bytes.
  std::optional<std::pair<std::string, std::string>> Compose(const ConfigDocument& document, const ItemRef& item,
                                                             const std::string& original, const drawing::Raster* background,
                                                             const std::string& backgroundKey);
  // The native path of a file the document names, when it stays inside the disc; else nullopt
  // with a note: a Config.ini from elsewhere must not make the designer read the author's files.
  std::optional<std::string> InsideDisc(const ItemRef& item, const std::string& value);
  // An original kept beside the disc, as pixels; nullopt (with a note) when it cannot be read.
  std::optional<PicturePixels> ReadOriginal(const ItemRef& item, const std::string& original);
  // The background's picture (a logo) composed onto the drawn background.
  void PlaceLogo(const std::string& original, drawing::Raster& raster);
  // Writes the file unless it is there already; false (with a note) when it could not be.
  // `pictureFolder`: the disc's own spelling of its picture folder.
  bool WriteMissing(const ItemRef& item, const std::string& pictureFolder, const std::string& name, const std::string& bytes);
  void AddNote(const ItemRef& item, std::string en, std::string zh);

  const DiscPaths* disc_;
  std::string discNative_;
  std::string discWindows_;
  std::vector<std::string> fontFolders_;
  std::unique_ptr<drawing::FontLibrary> fonts_;
  std::string fontError_;
  bool fontsTried_ = false;

  std::optional<drawing::Raster> drawnBackground_;
  std::string drawnBackgroundKey_;  // its recipe, and its logo's time
  std::string drawnBackgroundName_;
  std::string drawnBackgroundBytes_;
  std::string backgroundKey_;  // what the background raster was made from
  std::optional<drawing::Raster> background_;
  // The last drawing of each recipe, by everything that went into it.
  std::map<std::string, Drawn> cache_;
  std::map<std::string, std::pair<std::string, std::string>> composed_;
  std::vector<Note> notes_;
  std::map<std::string, std::string> verified_;  // drawn files found as drawn: path -> size and time
  std::optional<ItemRef> drawAgain_;
};

// The disc's picture folder as it is spelled on the disc ("Pic" when it has none): the launcher
// finds "Pic" under any letter case, but this file system does not, and a second folder "Pic"
// beside "pic" would split the disc's pictures in two on Linux and clash on Windows.
std::string PictureFolderName(const std::string& discNative);

// The keys of the item's section that hold its recipe.
std::vector<const char*> RecipeKeysOf(const ItemRef& item);

}  // namespace tallix::designer
