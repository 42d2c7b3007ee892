                                _charPos = charPos;
                                throw JsonReaderException.Create(this, "Bad JSON escape sequence: {0}.".FormatWith(CultureInfo.InvariantCulture, @"\" + currentChar));
                        }
                    throw new ArgumentException(@"Invalid JavaScript string quote character. Valid quote characters are ' and "".");
            string path = @"C:\dir\"; // the verbatim string ends here
