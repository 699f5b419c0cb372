// Observer message type ids of the worklist and of its items, filled once by
// CVxMessage::AllocateTypeID while the program's statics are initialised; observer maps read
// them through their addresses.
#pragma once

// Broadcast by an item: its folder or file name changed; its thumbnail became valid or not.
extern unsigned int ItemFileChangedMessageId;
extern unsigned int ItemThumbnailChangedMessageId;

// Broadcast by the worklist.
extern unsigned int WorklistChangedMessageId;
extern unsigned int WorklistSelectionChangedMessageId;
// A CKeldraItemChangedMessage carrying the index of the item whose file or thumbnail changed.
extern unsigned int WorklistItemChangedMessageId;
// Reading a worklist stopped at a bad item; the list is emptied right after.
extern unsigned int WorklistLoadFailedMessageId;
