// Sharing hooks. The game ships without any sharing service, so every hook does nothing.
#pragma once

namespace sprig {
class Node;
}

class TovShare {
public:
    static void TovFacebook() {}
    static void TovTwitter() {}
    static void TovInstagram() {}
    static void TovEmail() {}
    static void TovSaveImageInAlbum() {}
    static void TovTakePhoto(sprig::Node* node) { (void)node; }
    static void TovShareKitDelegate() {}
    static void TovLogout() {}
};
