// The engine bridge the player's page and the studio share (web/bridge/bridge.js), run by node: base64 read
// with and without the browser's own decoder, and bytes and texts handed to an engine's memory for a call.
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";

const source = readFileSync(process.argv[2], "utf8");
const bridge = await import("data:text/javascript;base64," + Buffer.from(source).toString("base64"));

const every = Uint8Array.from({ length: 256 }, (_, byte) => byte);
const cases = [
  ["empty", new Uint8Array()],
  ["one byte, two pads", Uint8Array.of(0xff)],
  ["two bytes, one pad", Uint8Array.of(0, 0x3c)],
  ["every byte", every],
];
const decoders = [
  ["without the browser's decoder", undefined],
  ["with the browser's decoder", (base64) => new Uint8Array(Buffer.from(base64, "base64"))],
];
for (const [how, decoder] of decoders) {
  if (decoder) Uint8Array.fromBase64 = decoder;
  else delete Uint8Array.fromBase64;
  for (const [name, bytes] of cases) {
    const decoded = bridge.bytesOfBase64(Buffer.from(bytes).toString("base64"));
    assert.ok(decoded instanceof Uint8Array, `${how}, ${name}`);
    assert.deepEqual([...decoded], [...bytes], `${how}, ${name}`);
  }
}
delete Uint8Array.fromBase64;

// An engine's memory, its allocations and what it frees.
function fakeEngine() {
  const engine = { HEAPU8: new Uint8Array(256).fill(0xaa), next: 8, live: new Set() };
  engine._malloc = (size) => {
    const at = engine.next;
    engine.next += size;
    engine.live.add(at);
    return at;
  };
  engine._free = (at) => {
    assert.ok(engine.live.delete(at), `freed twice or never taken: ${at}`);
  };
  return engine;
}
const textAt = (engine, at, length) => Buffer.from(engine.HEAPU8.subarray(at, at + length)).toString("utf8");

{
  // Bytes and texts as a place and a length each, a NUL after each, the other values as they are.
  const engine = fakeEngine();
  const result = bridge.withBytes(
    engine,
    [2, "já", Uint8Array.of(0, 0xff)],
    (which, text, textLength, bytes, bytesLength) => {
      assert.equal(which, 2);
      assert.equal(textLength, 3, "the text's length in UTF-8 bytes");
      assert.equal(textAt(engine, text, textLength), "já");
      assert.equal(engine.HEAPU8[text + textLength], 0);
      assert.equal(bytesLength, 2);
      assert.deepEqual([...engine.HEAPU8.subarray(bytes, bytes + 3)], [0, 0xff, 0]);
      return "answer";
    }
  );
  assert.equal(result, "answer");
  assert.equal(engine.live.size, 0, "everything freed");
}
{
  // C strings: a place alone for each text.
  const engine = fakeEngine();
  bridge.withStrings(engine, ["a", -1, "ção"], (first, number, second, ...rest) => {
    assert.deepEqual(rest, []);
    assert.equal(number, -1);
    assert.equal(textAt(engine, first, 2), "a\0");
    assert.equal(textAt(engine, second, 6), "ção\0");
  });
  assert.equal(engine.live.size, 0);
}
{
  // A call that throws still gives the memory back.
  const engine = fakeEngine();
  assert.throws(
    () =>
      bridge.withBytes(engine, ["x", "y"], () => {
        throw new Error("engine");
      }),
    /engine/
  );
  assert.equal(engine.live.size, 0);
}
console.log("bridge: all cases pass");
