    function PeekRequest(out outRequestID: Integer): Boolean; overload;
    //read a peeked request (that hasn't been read yet)
    function ReadRequest(const aRequestID: Integer): Boolean;
  (* The TBase64DecodingStream supports two modes:
   * - 'strict mode':
   *) { a brace comment }
  FileLock: Byte;//0 = unlocked
