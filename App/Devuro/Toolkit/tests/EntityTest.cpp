#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "qoRTBSignal.h"
#include "qoReference.h"
#include "qoUIEntity.h"
#include "qoUIError.h"
#include "qoUIMessage.h"

namespace {

using qoUI::Entity;
using qoUI::Message;

// An entity that records the messages reaching it from what it listens to, and
// can relay them.
class Listener : public Entity
{
public:
    struct Seen
    {
        const Entity* sender;
        const Message* previous;
        Message::Type type;
        const Entity* firstSender; // of the chain's oldest message
    };

    void listenTo(Entity& other)
    {
        other.sigMessage.addCallback(new qoRTB::FunctionArgMember<Message&, Listener>(this, &Listener::onMessage),
                                     signalClient());
    }
    void relayAs(Message::Type type) { m_relayType = type; }

    std::vector<Seen> seen;

private:
    void onMessage(Message& m)
    {
        const Message* first = &m;
        while (first->previous())
            first = first->previous();
        seen.push_back({m.sender(), m.previous(), m.type(), first->sender()});
        if (m_relayType)
            resendMessage(m, m_relayType);
    }

    Message::Type m_relayType = 0;
};

TEST(Entity, MessagesReachTheSendersConnections)
{
    Entity sender;
    Listener a, b;
    a.listenTo(sender);
    b.listenTo(sender);
    Message m(&sender, Message::kFrameChanged);
    sender.sendMessage(m);
    for (const Listener* l : {&a, &b}) {
        ASSERT_EQ(l->seen.size(), 1u);
        EXPECT_EQ(l->seen[0].sender, &sender);
        EXPECT_EQ(l->seen[0].previous, nullptr);
        EXPECT_EQ(l->seen[0].type, Message::kFrameChanged);
    }
}

// A relay is a new message from the relaying entity that points at the one it
// passes on, and goes to the relaying entity's own connections.
TEST(Entity, RelayedMessageCarriesItsPredecessor)
{
    Entity item;
    Listener layout, window;
    layout.listenTo(item);
    layout.relayAs(Message::kTipChanged);
    window.listenTo(layout);

    Message m(&item, Message::kFrameChanged);
    item.sendMessage(m);
    ASSERT_EQ(window.seen.size(), 1u);
    EXPECT_EQ(window.seen[0].sender, &layout);
    EXPECT_EQ(window.seen[0].previous, &m);
    EXPECT_EQ(window.seen[0].type, Message::kTipChanged);
    EXPECT_EQ(window.seen[0].firstSender, &item);
}

TEST(Entity, MisusedMessagesThrow)
{
    Entity a, b;
    Message first(&a, Message::kFrameChanged);
    Message relayed(&b, &first, Message::kFrameChanged);

    EXPECT_THROW(Message(nullptr, Message::kTipChanged), qoUI::NullError);
    EXPECT_THROW(Message(nullptr, &first, Message::kTipChanged), qoUI::NullError);
    // Whoever sent a message of the chain, however far back, may not relay it.
    EXPECT_THROW(a.resendMessage(relayed, Message::kTipChanged), qoUI::CycleError);
    EXPECT_THROW(b.resendMessage(relayed, Message::kTipChanged), qoUI::CycleError);
    EXPECT_THROW(a.resendMessage(first, Message::kTipChanged), qoUI::CycleError);
    // The family: every misuse is an ImplError, and an Error.
    EXPECT_THROW(a.resendMessage(first, 0), qoUI::ImplError);
    EXPECT_THROW(Message(nullptr, 0), qoUI::Error);
    Entity c;
    EXPECT_NO_THROW(c.resendMessage(relayed, Message::kTipChanged));
}

class DestroyWatcher
{
public:
    void onDestroyed(Entity* e) { destroyed.push_back(e); }
    void onInt(int) { ++calls; }
    std::vector<Entity*> destroyed;
    int calls = 0;
};

TEST(Entity, DestructionIsSignalledAndCutsItsConnections)
{
    DestroyWatcher watcher;
    qoRTB::SignalClient watcherClient;
    qoRTB::SignalArg<int> elsewhere;

    qo::Reference<Listener> entity(new Listener);
    Entity* address = entity.get();
    entity->sigDestroyed.addCallback(
        new qoRTB::FunctionArgMember<Entity*, DestroyWatcher>(&watcher, &DestroyWatcher::onDestroyed), watcherClient);
    // A connection the entity made to another object's signal, through its client.
    elsewhere.addCallback(new qoRTB::FunctionArgMember<int, DestroyWatcher>(&watcher, &DestroyWatcher::onInt),
                          entity->signalClient());
    elsewhere.send(1);
    ASSERT_EQ(watcher.calls, 1);

    entity.reset();
    ASSERT_EQ(watcher.destroyed.size(), 1u);
    EXPECT_EQ(watcher.destroyed[0], address);
    EXPECT_FALSE(elsewhere.isConnected());
    elsewhere.send(2);
    EXPECT_EQ(watcher.calls, 1);
}

} // namespace
