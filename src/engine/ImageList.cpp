// Image lists and their frames.
#include "engine/ImageList.h"

#include "engine/Errors.h"

#include <cctype>

bool SameText(const std::string& a, const std::string& b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

int TPictureCollectionItem::PatternCount() const {
    int fw = FrameWidth(), fh = FrameHeight();
    if (fw <= 0 || fh <= 0 || Picture.Empty())
        return 0;
    return (Picture.Width / fw) * (Picture.Height / fh);
}

void TPictureCollectionItem::FrameOrigin(int index, int& x, int& y) const {
    int fw = FrameWidth(), fh = FrameHeight();
    int across = fw > 0 ? Picture.Width / fw : 0;
    if (across <= 0) {
        x = y = 0;
        return;
    }
    x = (index % across) * fw;
    y = (index / across) * fh;
}

void TPictureCollectionItem::Restore() {
    FSurface.Assign(Picture, Transparent, TransparentColor);
}

TPictureCollectionItem& TDXImageList::Add(const std::string& name) {
    FItems.push_back(std::make_unique<TPictureCollectionItem>());
    FItems.back()->Name = name;
    return *FItems.back();
}

TPictureCollectionItem* TDXImageList::TryFind(const std::string& name) {
    for (auto& item : FItems)
        if (SameText(item->Name, name))
            return item.get();
    return nullptr;
}

TPictureCollectionItem& TDXImageList::Find(const std::string& name) {
    if (TPictureCollectionItem* item = TryFind(name))
        return *item;
    throw EListError(FormatText("Image '%s' not found", name));
}
