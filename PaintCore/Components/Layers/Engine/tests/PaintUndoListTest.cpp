/*
 * Checks how the undo list adds, finds, undoes, redoes and drops records, using records that only
 * note the calls made on them and touch no canvas. The fixture's tests reach the list through a
 * callback object that collects the announced ids, then look at return values, remaining records
 * and the journal text. The journal is one vector shared by the records of a test, so it shows the
 * order across records too. Ids come from a running counter, so expectations are written relative
 * to a first id. The last test needs a process in which the global list has not been set up yet.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FakeUndoCallback.h"
#include "PaintManager.h"
#include "PaintUndoList.h"

namespace {

// A record that writes what is done to it into a shared journal and answers
// undo and redo as it is told.
class JournalRecord : public PntUndoOper
{
public:
    JournalRecord(const char* name, std::vector<std::string>& journal, bool acts = true)
        : PntUndoOper(name, false, false), m_journal(journal), m_acts(acts)
    {
    }

    // The journal entry comes before the answer, so a record that does not act still shows that it
    // was called. The flag is written only when the caller passed one and the record acts, so null
    // is allowed.
    bool UndoOper(bool* defer) override
    {
        m_journal.push_back(std::string("undo ") + Name());
        if (defer && m_acts)
            *defer = true;
        return m_acts;
    }
    bool RedoOper(bool*) override
    {
        m_journal.push_back(std::string("redo ") + Name());
        return m_acts;
    }
    void Archive(PntUndoDatabase*) override { m_journal.push_back(std::string("archive ") + Name()); }

private:
    std::vector<std::string>& m_journal;
    bool m_acts;
};

// Keeps the list's own order, oldest first, so a comparison checks order as well as content.
std::vector<unsigned int> idsOf(const PntUndoDatabase& database)
{
    std::vector<unsigned int> ids;
    for (int i = 0; i < database.GetRecordCount(); ++i)
        ids.push_back(database.GetRecord(i)->GetID());
    return ids;
}

class PaintUndoListTest : public ::testing::Test
{
protected:
    // Three records in the list; their ids follow one another.
    unsigned int addThree()
    {
        // Zero means "not set yet" here, which relies on no record having id 0.
        unsigned int first = 0;
        for (const char* name : {"one", "two", "three"}) {
            qo::Reference<PntUndoOper> record(new JournalRecord(name, journal));
            if (!first)
                first = record->GetID();
            // An ASSERT would not compile here, because those macros return without a value and
            // this helper returns the id.
            EXPECT_TRUE(undo.list().AddUndoOperation(record));
        }
        return first;
    }

    FakeUndoCallback undo;
    std::vector<std::string> journal;
};

TEST_F(PaintUndoListTest, FlushingOneRecordArchivesOnlyTheOldest)
{
    struct Case
    {
        // The rows store offsets because the counter runs on between rows. With a first id of 10,
        // the row "one in the middle" drops id 11 and expects 10 and 12 to stay.
        const char* name;
        int offset;  // from the first id
        bool archive;
        bool result;
        std::vector<int> left;  // offsets
        std::vector<std::string> journal;
    };
    const Case cases[] = {
        {"the oldest, archived", 0, true, true, {1, 2}, {"archive one"}},
        {"the oldest, not archived", 0, false, true, {1, 2}, {}},
        {"the newest is never archived", 2, true, true, {0, 1}, {}},
        {"one in the middle", 1, true, true, {0, 2}, {}},
        {"an id no record has", 8, true, false, {0, 1, 2}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops what the previous row left behind. That flush archives too: after the first row it
        // writes "archive two" and "archive three", which is why the journal is cleared before the
        // call under test.
        undo.list().FlushUndoDatabase();
        const unsigned int first = addThree();
        journal.clear();
        EXPECT_EQ(undo.list().FlushUndoDatabase(first + unsigned(c.offset), c.archive), c.result);
        std::vector<unsigned int> left;
        for (int offset : c.left)
            left.push_back(first + unsigned(offset));
        EXPECT_EQ(idsOf(undo.list()), left);
        EXPECT_EQ(journal, c.journal);
    }
}

TEST_F(PaintUndoListTest, FlushingEverythingArchivesOldestFirst)
{
    EXPECT_TRUE(undo.list().FlushUndoDatabase());
    EXPECT_TRUE(journal.empty()) << "an empty list calls nothing";
    // An empty list answers true for any id, while a list with records answers false for an id it
    // does not hold, as the last row of the table above shows.
    EXPECT_TRUE(undo.list().FlushUndoDatabase(5, true)) << "nothing to drop in an empty list";

    addThree();
    EXPECT_TRUE(undo.list().FlushUndoDatabase());
    // Here the newest record is archived as well. That differs from dropping the newest by its id
    // while older ones remain, which archives nothing.
    EXPECT_EQ(journal, (std::vector<std::string>{"archive one", "archive two", "archive three"}));
    EXPECT_EQ(undo.list().GetRecordCount(), 0);
}

TEST_F(PaintUndoListTest, AddingAnnouncesEachIdAndRefusalsAreNotKept)
{
    const unsigned int first = addThree();
    EXPECT_EQ(undo.ids(), (std::vector<unsigned int>{first, first + 1, first + 2}));

    EXPECT_FALSE(undo.list().AddUndoOperation(nullptr));
    EXPECT_EQ(undo.ids().size(), 3u) << "a null record is not announced";

    qo::Reference<PntUndoOper> refused(new JournalRecord("refused", journal));
    undo.refuse(refused->GetID());
    EXPECT_FALSE(undo.list().AddUndoOperation(refused));
    // The refused id was announced first; only the callback's answer keeps the record out. The
    // count of 1 below is this test's own reference.
    EXPECT_EQ(undo.lastID(), refused->GetID());
    EXPECT_FALSE(undo.list().GetUndoOper(refused->GetID())) << "the application will never flush it";
    EXPECT_EQ(refused->refCount(), 1) << "the list keeps no reference";
    EXPECT_EQ(undo.list().GetRecordCount(), 3);

    // With no callback there is nobody to refuse, so the record is kept.
    PntUndoList silent(nullptr);
    EXPECT_TRUE(silent.AddUndoOperation(new JournalRecord("quiet", journal)));
    EXPECT_EQ(silent.GetRecordCount(), 1);
}

TEST_F(PaintUndoListTest, UndoAndRedoAnswerWhatTheRecordDid)
{
    qo::Reference<PntUndoOper> acting(new JournalRecord("acting", journal));
    qo::Reference<PntUndoOper> idle(new JournalRecord("idle", journal, false));
    undo.list().AddUndoOperation(acting);
    undo.list().AddUndoOperation(idle);

    bool defer = false;
    EXPECT_TRUE(undo.list().Undo(acting->GetID(), &defer));
    EXPECT_TRUE(defer);
    EXPECT_TRUE(undo.list().Redo(acting->GetID(), nullptr));
    EXPECT_FALSE(undo.list().Undo(idle->GetID(), nullptr)) << "a record that changed nothing";
    EXPECT_FALSE(undo.list().Redo(idle->GetID(), nullptr));

    // The local reference keeps the record alive after the flush, so the failed calls below prove
    // that the list looks among its own records.
    const unsigned int gone = acting->GetID();
    undo.list().FlushUndoDatabase(gone, true);
    journal.clear();
    EXPECT_FALSE(undo.list().Undo(gone, nullptr));
    EXPECT_FALSE(undo.list().Redo(gone, nullptr));
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(undo.list().GetBytesUsed(gone), 0);
    // The journal class does not override the size, so the base class's size is reported and not
    // that of the derived object.
    EXPECT_EQ(undo.list().GetBytesUsed(idle->GetID()), int(sizeof(PntUndoOper)));
}

TEST_F(PaintUndoListTest, CombinationUndoesFirstToLastAndRedoesLastToFirst)
{
    qo::Reference<PntUndoOper> a(new JournalRecord("a", journal));
    qo::Reference<PntUndoOper> b(new JournalRecord("b", journal, false));
    qo::Reference<PntUndoOper> c(new JournalRecord("c", journal));
    qo::Reference<PntUndoOper> inner(new PntUndoCombo(a.get(), nullptr, nullptr, nullptr, nullptr, false, false,
                                                      "ZuzCombo"));
    // Five places are filled with a, a combination, b, null and c. The combination and the null
    // are skipped, which leaves three parts in the order a, b, c.
    qo::Reference<PntUndoCombo> combo(new PntUndoCombo(a.get(), inner.get(), b.get(), nullptr, c.get(), false,
                                                       false, "ZuzCombo"));
    EXPECT_EQ(combo->PartCount(), 3) << "a combination inside is left out";
    std::vector<std::string> ids;
    for (int i = 0; i < combo->IDCount(); ++i)
        ids.push_back(combo->ID(i));
    // The combination's own two ids come first, then the name of each part.
    EXPECT_EQ(ids, (std::vector<std::string>{"ZuzOper", "ZuzCombo", "a", "b", "c"}));

    undo.list().AddUndoOperation(combo);
    // Part b answers false, yet c is still called after it and the whole answers true, because one
    // acting part is enough.
    EXPECT_TRUE(undo.list().Undo(combo->GetID(), nullptr));
    EXPECT_TRUE(undo.list().Redo(combo->GetID(), nullptr));
    // The only record in the list is both oldest and newest, and it counts as the oldest: it is
    // archived, and passes that on to its parts from first to last.
    undo.list().FlushUndoDatabase(combo->GetID(), true);
    EXPECT_EQ(journal, (std::vector<std::string>{"undo a", "undo b", "undo c", "redo c", "redo b", "redo a",
                                                 "archive a", "archive b", "archive c"}));

    qo::Reference<PntUndoOper> idle(new PntUndoCombo(b.get(), nullptr, nullptr, nullptr, nullptr, false, false,
                                                     "ZuzCombo"));
    EXPECT_FALSE(idle->UndoOper(nullptr)) << "no part acted";
    EXPECT_EQ(combo->GetBytesUsed(), int(sizeof(PntUndoCombo)) + 3 * int(sizeof(PntUndoOper)));
}

TEST(PaintUndoIds, EveryRecordTakesTheNextId)
{
    std::vector<std::string> journal;
    qo::Reference<PntUndoOper> first(new JournalRecord("first", journal));
    qo::Reference<PntUndoOper> combo(new PntUndoCombo(first.get(), nullptr, nullptr, nullptr, nullptr, false, false,
                                                      "ZuzCombo"));
    // Built with no layers and no stack, since only its id matters. Wrapping a record in a
    // combination uses up one id, for the combination itself.
    qo::Reference<PntUndoOper> layersRecord(new PntUndoLayersImageChange(&PaintCore, 0, nullptr, 0, nullptr, "ZuzLayerTrans"));
    EXPECT_EQ(combo->GetID(), first->GetID() + 1);
    EXPECT_EQ(layersRecord->GetID(), first->GetID() + 2);
}

TEST(PaintUndoSetup, OnlyTheFirstSetUpMakesTheList)
{
    // The rest is meaningless if a list already exists, so this precondition stops the test. The
    // list made below is global and is not taken down here.
    ASSERT_EQ(PntUndoDB(), nullptr);
    EXPECT_TRUE(SetupPntUndoList(nullptr));
    PntUndoDatabase* made = PntUndoDB();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(PaintUndoList(), made);
    // False reports that nothing was set up. The pointer check after it shows that the existing
    // list was not replaced.
    EXPECT_FALSE(SetupPntUndoList(nullptr));
    EXPECT_EQ(PntUndoDB(), made);
}

} // namespace
