#pragma once
#include <gst/gst.h>
#include <memory>

// Owned GStreamer handles: each releases its reference when it goes out of scope.
namespace gsthandle {
struct ObjectUnref {
    void operator()(gpointer object) const
    {
        if (object)
            gst_object_unref(object);
    }
};
struct CapsUnref {
    void operator()(GstCaps *caps) const
    {
        if (caps)
            gst_caps_unref(caps);
    }
};
struct MessageUnref {
    void operator()(GstMessage *message) const
    {
        if (message)
            gst_message_unref(message);
    }
};
struct SampleUnref {
    void operator()(GstSample *sample) const
    {
        if (sample)
            gst_sample_unref(sample);
    }
};
struct EventUnref {
    void operator()(GstEvent *event) const
    {
        if (event)
            gst_event_unref(event);
    }
};
}

template <typename T> using GstOwned = std::unique_ptr<T, gsthandle::ObjectUnref>;
using GstElementPtr = GstOwned<GstElement>;
using GstBusPtr = GstOwned<GstBus>;
using GstPadPtr = GstOwned<GstPad>;
using GstCapsPtr = std::unique_ptr<GstCaps, gsthandle::CapsUnref>;
using GstMessagePtr = std::unique_ptr<GstMessage, gsthandle::MessageUnref>;
using GstSamplePtr = std::unique_ptr<GstSample, gsthandle::SampleUnref>;
using GstEventPtr = std::unique_ptr<GstEvent, gsthandle::EventUnref>;

// Takes ownership of a newly made element (sinking its floating reference).
inline GstElementPtr adoptElement(GstElement *element)
{
    if (element)
        gst_object_ref_sink(element);
    return GstElementPtr(element);
}
