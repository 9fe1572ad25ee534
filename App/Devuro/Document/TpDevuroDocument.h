#pragma once

#include <cstdint>
#include <memory>
#include <set>

#include "LayerStackTransform.h"
#include "PaintColor.h"
#include "TpPerspGuidesData.h"
#include "TpThreadedTaskSaveFile.h"
#include "TpUnits.h"
#include "ViewerParms.h"
#include "ilVQMemoryImg.h"
#include "ilXY.h"
#include "qoCString.h"
#include "qoFilename.h"
#include "qoIString.h"
#include "qoPreferenceResetEventHandler.h"
#include "qoRTBSignalBase.h"
#include "qoReference.h"

class ilImage;
class ilPageTileManager;
struct ilSize;
struct ilTile;
class qoFileIOContext;
struct qoFileMetadata;
class qoImageFileIO;
class qoTiffFileExtraData;
class TpFileExportAction;
class TpOpenedFile;

namespace qoUndo {
class Group;
class Manager;
} // namespace qoUndo

// The application's owner of one canvas.  The canvas itself (layers,
// composites, strokes, engine undo records) is an engine layer stack named by
// its handle; the document keeps the handle and what the engine does not
// know: the file's name and format, whether there are unsaved changes, the
// undo manager of the application's undo steps, the preferences that shape a
// new canvas, the resolution, the perspective guides and the symmetry
// centres.  Main thread only.
//
// Unsaved changes are told by the undo history: the document remembers where
// in it the last save (or the new document) stood, and has unsaved changes
// exactly when it stands elsewhere, or when that place can no longer be
// reached, or when a change was made that no undo step records.
class TpDevuroDocument : public qoPreferenceResetEventHandler
{
public:
    using Point = ilXYobj<ilXYstruct<float>, float>;

    // Save (in place), Save As, and a copy under another name that leaves
    // the document as it was.
    enum SaveType { kSaveInPlace = 0, kSaveAs = 1, kSaveCopy = 2 };

    // The reset bit of the document's preferences.
    static constexpr unsigned kDocumentPreferencesReset = 8;

    // Creates the document's preferences and its undo manager, which becomes
    // the installed one with an empty history; the engine's undo list is
    // emptied.
    TpDevuroDocument();
    // Empties the history and the engine's undo list, uninstalls the undo
    // manager, and deletes the engine layer stack without recording undo.
    virtual ~TpDevuroDocument();
    TpDevuroDocument(const TpDevuroDocument&) = delete;
    TpDevuroDocument& operator=(const TpDevuroDocument&) = delete;

    // ---- preference resets ---------------------------------------------------
    // The reset with kDocumentPreferencesReset puts the document's 17
    // preferences back to their defaults; other resets leave them.
    void OnToResetData(qoPersistentData::PrefResetType type) override;
    void OnToUpdateUI(qoPersistentData::PrefResetType type) override;

    // ---- naming: what the next populate reads -------------------------------
    // A document of the file (untitled with an empty path).  True.
    bool open(const qoString::IString& path);
    // Untitled, with the file's content; the first save asks for a name.
    bool openTemplate(const qoString::IString& path);
    // The same for a digital-pen file.
    bool openKestrixFile(const qoString::IString& path);
    // Untitled, made from a screen capture of the capture product (null: no
    // capture).  Whether the document comes from a capture.
    bool openCapture(qo::Reference<ilVQMemoryImg> capture);
    // A digital-pen file by its name ("WAC" or "WPI").
    static bool isKestrixFile(const qoString::IString& path);
    // The next populate takes the layers of the file it names (open or
    // openTemplate), which were read before the document was made, instead
    // of reading the file.
    void takeOpenedFile(std::unique_ptr<TpOpenedFile> file);

    // ---- content -------------------------------------------------------------
    // Fills the engine layer stack the canvas view made for the document: from
    // the auto-save folder, a capture, a digital-pen file, the named file, or
    // as a new canvas; without undo history afterwards.  Returns an image of
    // the canvas size to use (null: the window sizes it); opened tells
    // whether content came from a file, the auto-save folder or a capture.
    // The mobile size option then follows the canvas, and the document
    // manager tells that the current document is shown.
    virtual qo::Reference<ilVQMemoryImg> populateLayerStack(int handle, bool& opened);
    // The restore task's result: true with the restored canvas size.
    virtual bool autoRecover(ilSize& size);
    // The next populate restores from the auto-save folder.
    void setRestoreFromAutoSave(bool restore) { m_restoreFromAutoSave = restore; }

    // ---- saving ----------------------------------------------------------------
    // Writes the document under its name; false when it has none, when the
    // file cannot be replaced, when the writer fails or the user cancels
    // (saveCancelled() tells which).  The previous file stays as it was
    // unless the save succeeds.
    virtual bool save(SaveType type, bool showProgress);
    // Saves under a new name, which the document takes on success; the
    // writer comes from setPreferredSaveFileIO.
    bool saveAs(const qoString::IString& path);
    // A copy under another name; name, format, read-only flag and unsaved
    // changes stay as they were.
    bool saveCopyTo(const qoString::IString& path, bool showProgress);
    // The save task for the context, written to destination.
    static bool saveLayeredImageToFile(TpDevuroDocument& document, qoFileIOContext& context,
                                       const qoOS::Filename& destination, SaveType type, bool showProgress);
    // The folder "workingFolder" of the shared data folder, made when missing.
    static qoString::IString GetWorkingPath();

    // ---- the mobile size of the native single-file format ----------------------
    // The canvas view's call with the size of every canvas populate gave: a
    // document opened from a native single-file file of one of the four
    // mobile sizes keeps that size as its option, every other gets 4.
    void setSizeOptionForiOSCompatibleFile(int width, int height);
    // Writes the document at its option's mobile size: portrait, scaled to
    // fit, the first layers kept and the rest composited into one.
    bool saveiOSCompatibleFile(ilVQMemoryImg& flattened, int& stack, int width, int height, SaveType type,
                               bool showProgress);

    // ---- the document ------------------------------------------------------
    virtual bool isDirty() const;
    virtual void postOpenFile(qoFileIOContext& context);
    virtual void preSaveFile(qoFileIOContext& context);
    virtual void preSave();
    virtual void postOpen();
    // A devuro has nothing to export: false.
    virtual bool doExport(TpFileExportAction* action);
    virtual bool isAnimDocument() const;

    // ---- the engine layer stack (-1 until the document is populated) --------
    virtual int GetLayerStackHandle() const;
    virtual void SetLayerStackHandle(int handle);
    // The stack made current in the engine if it is not, then the layer.
    virtual void SetCurrentLayer(int stack, int layer);
    virtual void SetLayerVisibility(int stack, int layer, bool visible);
    virtual void updateBackground();
    // The engine's snapshot of the document's stack; a devuro has one stack,
    // so the frame number is not used.  The snapshot's slot, or -1.
    virtual int MakeLayerStackSnapshot(int frame);
    // A devuro has no second stack: -1.
    virtual int GetSiblingLayerStackHandle() const;
    virtual bool IsBackgroundColorOn();
    // Both mark the document changed first.
    virtual void SetBackgroundColorOn(bool on);
    virtual PaintColor GetBackgroundColor();
    virtual void SetBackgroundColor(const PaintColor& colour, bool on);
    // Null while the handle is -1.
    virtual ViewerParms* GetViewerParms();
    // Nothing while the handle is -1.
    virtual void SetViewerParms(const ViewerParms& parms);
    virtual void* GetViewer();
    virtual void SetVirtualFrameBuffer(unsigned int* pixels, const ilXYobj<ilXYstruct<int>, int>& size,
                                       const ilXYobj<ilXYstruct<int>, int>& origin,
                                       const ilXYobj<ilXYstruct<int>, int>& extent);
    virtual void DamageRegion(const ilTile& region);
    virtual ilVQMemoryImg* GetUpdateImage(bool frameBuffer);
    // The stack's view transform; an identity shared by all when there is
    // none (handle -1).
    virtual const LayerStackTransform& GetLayerStackTransform();
    virtual void SetLayerStackTransform(const LayerStackTransform& transform);
    virtual void GetLayerStackOffset(int& x, int& y);
    virtual ilTile GetUpdateRegion();
    virtual ilTile GetUpdateVFBRegion();
    virtual ilTile GetCanvasScrnBounds();
    virtual const ilPageTileManager* GetUpdateRegions() const;
    virtual void LayerStackToVFBCoords(Point& point);
    virtual void SetVirtualFrameBuffer(unsigned int* pixels, int width, int height);
    virtual void DamageScreenRegion(const ilTile& region);
    virtual void BeginScreenUpdate();
    virtual void EndScreenUpdate();
    virtual bool GetDisplayUpdate();
    virtual void SetDisplayUpdate(bool deferred);
    // The engine's cheap display filter while the view moves; switched only
    // when the state changes.
    virtual void InteractivePanZoom(bool on);
    virtual bool InBrushStroke();
    virtual bool IsTextLayer(int layer, bool);
    virtual void GetCanvasBounds(int& x, int& y, int& width, int& height) const;
    virtual void ScreenToLayerStackCoords(float& x, float& y);
    virtual void GetReadyToEdit();
    // The layer statistics of the document's stack.
    virtual void GetFileMetadata(qoFileMetadata& metadata) const;

    // A change was made (true), or the document was saved or made anew
    // (false).  The window is told when that changes whether the document
    // has unsaved changes.
    virtual void setDirty(bool dirty);

    // ---- undo ----------------------------------------------------------------
    // One step of the history back or forward; refresh is set when the whole
    // canvas needs redrawing.  Nothing without an undo manager.
    void undo(bool& refresh);
    void redo(bool& refresh);
    bool undoAvailable() const;
    bool doAvailable() const;
    // Empties the history and the engine's undo list.
    void FlushUndoQueue();
    // Whether the engine records no undo (with an undo manager only).
    bool suspendedUndo() const;
    void setSuspendUndo(bool suspend);
    // The tool ring's and the tool pane's undo buttons follow the history.
    void updateUndoRedoStatus();
    // The document's undo manager; null once it was uninstalled.
    qoUndo::Manager* undoManager() const { return m_undoManager; }

    // ---- perspective guides, written into and read from the document's file ----
    TpPerspectiveGuidesData& perspectiveGuides() { return m_perspectiveGuides; }

    // ---- symmetry (centres in layer-stack coordinates) ------------------------
    // The custom centre of that kind, else the canvas centre; whether custom.
    bool getSymmetryCenter(bool radial, Point& out) const;
    // Stores the centre (the canvas centre with reset, which also makes it no
    // longer custom) and hands it to the engine in canvas coordinates.
    void setSymmetryCenter(const Point& centre, bool radial, bool reset);
    void resetSymmetry(bool mirrorOnly, bool resetOrientation);
    // Hands the stored or default centres of the symmetries that are on to
    // the engine; whether the radial one was set.
    bool updateSymmetry();
    float getRadialSymmetryOrientation() const { return m_radialOrientation; }
    void setRadialSymmetryOrientation(float radians);
    void resetRadialSymmetryOrientation();

    // ---- resolution and a new canvas ------------------------------------------
    // 100 pixels/inch unless the metadata holds a resolution in inches or cm
    // within 0.001 to 100000.
    void getResolution(float& value, TpUnits::ResolutionUnit& unit) const;
    // Pixels/mm are kept as pixels/cm; false for another unit or a value
    // (after conversion) outside 0.001 to 100000.
    bool setResolution(float value, TpUnits::ResolutionUnit unit);
    void setNewCanvasSize(int width, int height);
    void setNewCanvasResolution(float resolution, TpUnits::ResolutionUnit unit);
    // An empty image of the new canvas's size; null when the window sizes it.
    // A size the engine refuses is held to 16..8192 a side, and when the size
    // came from the preferences a message says what was made instead.
    qo::Reference<ilVQMemoryImg> getCanvasImage() const;

    // ---- questions -------------------------------------------------------------
    // No current layer image, or an empty one.
    bool isEmpty() const;
    // False for an untitled or read-only document, and for a TIFF carrying
    // another program's Photoshop data, which must be saved under a new name.
    bool canSave() const;
    bool needAddImageToNewLayer() const;
    // The document's mobile size option, 0 to 3, or 4 for its own size; set
    // from the document's own file, or by the user in the save options.
    int readSaveForiOSType() const { return m_saveForiOSType; }
    // The user's choice for the next saves; any value but 0 to 3 is the
    // document's own size.
    void chooseSaveForiOSType(int option) { m_saveForiOSType = option >= 0 && option < 4 ? option : 4; }
    // The preference "Default save format is Tiff": the save panel starts on
    // TIFF, else on PSD.
    bool defaultSaveFormatIsTiff() const { return *m_preferences.defaultSaveFormatIsTiff; }
    // The preference "Page Up Is Previous": Page Up goes to the previous page.
    bool pageUpIsPrevious() const { return *m_preferences.pageUpIsPrevious; }
    void setPreferredSaveFileIO(qoImageFileIO* io) { m_preferredSaveFileIO = io; }

    // Made from a screen capture of the capture product.
    bool isFromCapture() const { return m_fromCapture; }
    const qoString::IString& fileName() const { return m_fileName; }
    const qoString::CString& fileType() const { return m_fileType; }
    bool isReadOnly() const { return m_readOnly; }
    // The window's decision after validating the file: it opens read-only.
    void setReadOnly(bool readOnly) { m_readOnly = readOnly; }
    // The next save writes a file other than the one opened.
    bool toNewFile() const { return m_toNewFile; }
    // The file a template or a digital-pen file was opened from.
    const qoString::IString& templatePath() const { return m_templatePath; }
    // The last open or save ended with the user's cancel.
    bool saveCancelled() const { return m_saveCancelled; }
    // What made the last save fail, when it was its file's name.
    TpThreadedTaskSaveFile::NameProblem saveNameProblem() const { return m_saveNameProblem; }
    qoImageFileIO* lastFileIO() const { return m_lastFileIO; }
    // The composite of the last mobile-size save.
    ilVQMemoryImg* mobileCompositeImage() const { return m_mobileCompositeImage.get(); }

protected:
    // Takes what a read of the document's file found beside its layers: the
    // reader, the metadata, the extra data and the perspective guides (whose
    // points the file holds shifted by the stack offset they were saved
    // with), then ends the open (postOpenFile).
    void takeWhatWasRead(TpOpenedFile& file);

    // The handles of the document's own preferences, valid for the process.
    struct Preferences
    {
        bool* sizeFromWindow;
        float* width;
        qoString::IString* widthUnit;
        float* height;
        qoString::IString* heightUnit;
        float* resolution;
        qoString::IString* resolutionUnit;
        std::uint32_t* undoQueueSize;
        bool* displayLayersIntroduction;
        bool* enableScrollBars;
        bool* pageUpIsPrevious;
        bool* importImageIntoNewLayer;
        bool* defaultSaveFormatIsTiff;
        bool* symmetryStopAtCenter;
    };

    qoString::IString m_fileName;
    qoString::CString m_fileType;
    bool m_toNewFile = true;
    bool m_restoreFromAutoSave = false;
    bool m_readOnly = false;
    bool m_inUndoRedo = false;
    bool m_fromCapture = false;
    qo::Reference<ilImage> m_captureImage;
    qo::Reference<ilVQMemoryImg> m_mobileCompositeImage;
    bool m_openAsTemplate = false;
    bool m_openAsKestrix = false;
    qoString::IString m_templatePath;
    std::unique_ptr<qoFileMetadata> m_metadata;
    // Read for this document before it was made; taken by the populate.
    std::unique_ptr<TpOpenedFile> m_openedFile;
    // Installed, and so owned by the foundation; null once it is gone.
    qoUndo::Manager* m_undoManager = nullptr;
    int m_newCanvasWidth = 0;
    int m_newCanvasHeight = 0;
    float m_newCanvasResolution = 0;
    TpUnits::ResolutionUnit m_newCanvasResolutionUnit = TpUnits::kPixelsPerInch;
    Preferences m_preferences;
    bool m_saveCancelled = false;
    TpThreadedTaskSaveFile::NameProblem m_saveNameProblem = TpThreadedTaskSaveFile::NameProblem::None;
    qoImageFileIO* m_lastFileIO = nullptr;
    qoImageFileIO* m_preferredSaveFileIO = nullptr;
    qo::Reference<qoTiffFileExtraData> m_fileExtraData;
    TpPerspectiveGuidesData m_perspectiveGuides;
    int m_layerStackHandle = -1;
    int m_saveForiOSType = 4;
    Point m_mirrorCenter;
    Point m_radialCenter;
    bool m_customMirrorCenter = false;
    bool m_customRadialCenter = false;
    float m_radialOrientation = 1.5707964f;

    // The steps of populateLayerStack between its start and its end.
    qo::Reference<ilVQMemoryImg> populateFromCapture(bool& opened);
    qo::Reference<ilVQMemoryImg> populateFromKestrixFile();
    qo::Reference<ilVQMemoryImg> populateFromFile(bool& opened);
    qo::Reference<ilVQMemoryImg> populateNewCanvas();
    // The name populate reads: the file's, or the template's.
    qoString::IString pathToOpen();
    // A failed or untitled open leaves an untitled document.
    void forgetFile();

private:
    // A place in the history: the id of the last group done, 0 before the first.
    static int lastDoneGroup(qoUndo::Manager& manager);
    // The last done group that made a change, 0 for none.
    int changePosition() const;
    // The history changed or its manager went.
    void onUndoChanged(bool alive);
    void onGroupDeleted(qoUndo::Group* group);
    // Tells the window when whether there are unsaved changes changed.
    void tellWindow();
    void undoOrRedo(bool undo, bool& refresh);
    Point defaultSymmetryCenter() const;

    // The groups whose first run made a change, by id.
    std::set<int> m_changingGroups;
    // Where the last save stood: the last changing group done then, and the
    // last group of any kind.
    int m_savedPosition = 0;
    int m_savedGroup = 0;
    // False once the saved place was thrown away with the groups that led to it.
    bool m_savedReachable = true;
    // A change no undo step records was made since the last save.
    bool m_unrecordedChange = false;
    // The place last seen; tells which groups were done when they are deleted.
    int m_lastDone = 0;
    // What the window was last told.
    bool m_toldDirty = false;
    qoRTB::SignalClient m_undoClient;
};
