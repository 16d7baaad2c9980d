package com.vendrik.mellowtusk.test;

import com.vendrik.mellowtusk.Mellowtusk;

/** Sends a message the way the host does: from a thread of its own. */
public final class HostThread {
    private HostThread() {}

    public static void send(String json) throws InterruptedException {
        Thread sender = new Thread(() -> Mellowtusk.sendToGame(json), "host-sender");
        sender.start();
        sender.join();
    }
}
