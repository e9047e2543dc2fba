// One disc being designed: the document as it now stands, every version of it since the disc
// was opened (for undo and redo), whether it differs from the file on disk, and the launcher's
// view of it (the checker's findings and the face), renewed after every change. Saving writes
// the author's file only if nobody changed it since it was read, and keeps the version it first
// replaced as Config.ini.bak. Every step of the history is written to the disc's journal before
// it is answered, so that unsaved changes outlive the designer; opening a disc whose journal
// holds some offers them back. Everything here runs on the platform thread.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "config_document.h"
#include "design_change.h"
#include "face_renderer.h"
#include "design_journal.h"
#include "drawn_pictures.h"
#include "config_store.h"
#include "disc_paths.h"
#include "journal_file.h"
#include "scratch_config.h"

namespace tallix::designer {

struct AnsweredButtons;  // design_state.h

// Why a request was not done; the document is then as it was.
struct Refusal {
  enum class Kind {
    kBadRequest,     // the change names nothing that exists, or is malformed
    kUnacceptable,   // the value cannot be written (its encoding, a path out of the disc)
    kNoFace,         // no face to show: the launcher does not open its window
    kChangedOnDisk,  // Config.ini changed since it was read
    kFileSystem,     // the file system refused (a read-only folder, a full disc)
    kJournalPending, // unsaved changes from before wait to be restored or dropped
    kNoDisc,         // the designer has no disc open (its welcome page)
  };
  Kind kind = Kind::kBadRequest;
  std::string message;  // for the author, UTF-8
  std::string item;     // kUnacceptable: the item and field it is about
  std::string field;
  std::string zh = {};  // the message in Chinese, for a page that speaks it; empty: English alone

  const std::string& MessageIn(bool chinese) const { return chinese && !zh.empty() ? zh : message; }
};

// A finding with the item and field it is about, when its line belongs to one.
struct PlacedFinding {
  check::Finding finding;
  std::optional<ItemRef> item;
  const char* field = nullptr;
};

// Unsaved changes a journal holds from an earlier designer on this disc.
struct JournalOffer {
  int changes = 0;
  long long lastChangeMs = 0;  // ms since 1970
  bool configChanged = false;  // Config.ini is no longer what the changes were made to
};

class DesignSession {
 public:
  // Opens the disc: reads its Config.ini (a missing one is an empty document). It is checked and
  // drawn when first asked for (Refresh, or any change), not before: the page asks for the state
  // as soon as it loads, and a disc of a thousand buttons takes a while to draw. null with
  // `error` set when the file cannot be read or no scratch file can be made.
  // `journal`: where its unsaved changes are kept; null: nowhere.
  static std::unique_ptr<DesignSession> Open(DiscPaths disc, std::unique_ptr<ConfigStore> store, std::string* error,
                                             std::unique_ptr<JournalFile> journal = nullptr);
  // The disc in `folder` with its own Config.ini and its journal in the user's state folder,
  // as an author names it.
  static std::unique_ptr<DesignSession> OpenFolder(const std::string& folder, std::string* error);
  ~DesignSession();

  std::optional<Refusal> Apply(const DesignChange& change);
  // Sets the keys of an item's recipe (a text button's words and style, a drawn background) and
  // draws its pictures, as one step of the history; `add`: on a new button, the last.
  std::optional<Refusal> SetRecipe(const ItemRef& item, bool add,
                                   const std::vector<std::pair<std::string, std::string>>& utf8Keys);
  // Makes a picture field ("normal" or "hover") of a button or the exit button the composition
  // of an original kept beside the disc (`originalValue`, disc-relative) over the background
  // under it, as one step; the item's words and style, if it had them, are dropped.
  std::optional<Refusal> ComposeOriginal(const ItemRef& item, const std::string& field, const std::string& originalValue);
  // Draws the pictures a disc just made from a starting design asks for, and saves it: the new
  // disc opens whole, with nothing to undo.
  std::optional<Refusal> DrawAndSave();
  std::optional<Refusal> Save();
  // Reads Config.ini again; the history starts afresh from it.
  std::optional<Refusal> Reload();
  // Checks and draws the document again as it stands: pictures on the disc may have changed
  // since (an author mending one in a file manager). A different outcome is a new revision.
  void Refresh();
  // The face with the item lit (a button under the pointer), as PNG bytes.
  // `pressed`: held down under the pointer instead, as the launcher draws a pressed button.
  std::optional<Refusal> Light(const ItemRef& item, std::string* png, bool pressed = false);

  // The unsaved changes of an earlier designer, while they wait for the author's choice; every
  // change, save and reload is refused until then.
  std::optional<JournalOffer> journalOffer() const;
  // Restores them (`restore`: over the file as it now is, whatever changed it), or drops them.
  std::optional<Refusal> ResolveJournal(bool restore);
  // The history as the journal holds it: every version's text, the current and the saved one.
  JournalState Snapshot() const;

  const DiscPaths& disc() const { return disc_; }
  const ConfigDocument& document() const { return history_[at_].document; }
  const Rendition& rendition() const { return rendition_; }
  // The whole face the rendition leaves, as PNG; empty when there is none.
  const std::string& FacePng() const { return renderer_.WholePng(); }
  // Findings in the order of the file, each placed on its item and field.
  std::vector<PlacedFinding> PlacedFindings() const;
  // Counts every change of what the page shows, undo and redo included.
  long long revision() const { return revision_; }
  bool dirty() const { return history_[at_].version != savedVersion_; }
  bool canUndo() const { return at_ > 0; }
  bool canRedo() const { return at_ + 1 < history_.size(); }
  // Checks and draws the disc if nothing has asked for it yet: what buttonCount() and the
  // rendition answer comes from that drawing.
  void EnsureShown();
  // ButtonNum as the launcher reads it.
  int buttonCount() const;
  // The button the last change added, while no other change came after it.
  std::optional<ItemRef> lastAdded() const { return lastAdded_; }

  // What the author should know of a picture the designer wrote for a field (a pale fringe, say):
  // listed among the findings for as long as the field names that picture. The checker cannot
  // tell, since the fringe is already composed into the file.
  void NotePicture(const ItemRef& item, const char* field, std::string value, check::Finding finding);

  // The buttons as the last answer about this session gave them, kept by the answers
  // themselves (design_state.h): what a page holds, that the next answer need not repeat.
  std::unique_ptr<AnsweredButtons>& answeredButtons() const { return answeredButtons_; }

 private:
  struct Version {
    ConfigDocument document;
    std::string bytes;  // document.Serialize(), kept to compare and to write
    long long version = 0;
  };

  DesignSession(DiscPaths disc, std::unique_ptr<ConfigStore> store, std::unique_ptr<ScratchConfig> scratch);
  // Starts the history afresh from what the store reads; `show`: render it at once.
  std::optional<Refusal> ReadFromDisk(bool show);
  std::optional<Refusal> SetField(ConfigDocument& document, const ItemRef& item, const std::string& field,
                                  const std::string& value) const;
  // `added`: the number the new button took.
  std::optional<Refusal> AddButton(ConfigDocument& document, int from, int* added) const;
  // One change of the document (not of its history) made to `document`, whose ButtonNum the
  // launcher reads as `count`, kept so as the change adds or deletes.
  std::optional<Refusal> Edit(ConfigDocument& document, const DesignChange& change, int& count, int* added) const;
  // Makes `document` the current version: a new step of the history, or the same step again
  // for a change that continues the last one (the same merge key). `chain`: the edits it was
  // made by, for the journal. Its pictures are drawn (Redraw) before.
  void Commit(ConfigDocument document, const std::string& merge, const JournalChain* chain = nullptr);
  // Draws the pictures of the document's recipes and names them in its keys, before it is
  // committed: a move or a new background is one step with the pictures it gives.
  void Redraw(ConfigDocument& document);
  // Renders the current version; `justDrawn`: its pictures were drawn for it in this step.
  void Show(bool justDrawn = false);
  size_t Trim();  // drops the oldest versions past the history's memory; how many
  // Reads the journal the disc has: an offer, nothing, or a file set aside.
  void ReadJournalFile();
  // Writes a step of the history, which has just been taken, to the journal; a journal not yet
  // begun begins with the history as it now stands instead.
  void JournalStep(const std::string& record);
  void EndJournal();

  DiscPaths disc_;
  std::unique_ptr<ConfigStore> store_;
  std::unique_ptr<ScratchConfig> scratch_;
  FaceRenderer renderer_;
  DrawnPictures drawn_;
  Rendition rendition_;
  bool shown_ = false;  // rendition_ is of the current version

  std::vector<Version> history_;
  size_t at_ = 0;
  std::string openMerge_;  // the merge key of the last step while it may still grow
  std::optional<ItemRef> lastAdded_;
  long long nextVersion_ = 1;
  long long savedVersion_ = 0;  // the version the file on disk holds
  long long revision_ = 0;

  std::string diskBytes_;                        // the file as read or last saved
  std::optional<FileVersion> diskVersion_;
  bool backedUp_ = false;

  struct PictureNote {
    ItemRef item;
    const char* field = nullptr;
    std::string value;
    check::Finding finding;
  };
  std::vector<PictureNote> pictureNotes_;

  std::unique_ptr<JournalFile> journal_;
  std::optional<JournalState> pendingJournal_;
  std::optional<check::Finding> journalNote_;  // what the author must know of the journal

  mutable std::unique_ptr<AnsweredButtons> answeredButtons_;
};

}  // namespace tallix::designer
